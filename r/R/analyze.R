# SPDX-License-Identifier: GPL-3.0-or-later
# analyze() itself is R/arguments.R, made from the native library's option table; this is what it
# calls. The arguments are unwrapped and checked by the native library; only the data (a path or a
# data.frame) is looked at here.
frame_arguments <- c("name", "date", "value", "cases")

run_analysis <- function(data, arguments) {
  texts <- checked(.Call(serix_option_texts, arguments))$texts
  columns <- lapply(frame_arguments, function(a) if (is.null(texts[[a]])) NULL else texts[[a]][[1]])
  texts[frame_arguments] <- NULL
  if (!is.null(texts$output)) texts$output <- path.expand(texts$output)
  frame <- NULL
  path <- NULL
  if (is.data.frame(data)) {
    frame <- do.call(frame_columns, c(list(data), columns))
  } else if (is.character(data) && length(data) == 1 && !is.na(data)) {
    if (!all(vapply(columns, is.null, logical(1))))
      serix_stop("Serix", paste("name, date, value and cases choose the columns of a data frame; a file's columns",
                                "are found by their names, and its prompts answered by columns."))
    path <- path.expand(data)
  } else {
    serix_stop("Serix", sprintf("data is a file path or a data.frame, not %s", class(data)[1]))
  }
  result_of(checked(.Call(serix_analyze, texts, path, frame)))
}
