text_argument <- function(x, what) {
  if (is.null(x)) return(NULL)
  if (length(x) != 1) serix_stop("Serix", sprintf("%s takes one value, not %d", what, length(x)))
  if (is.na(x)) serix_stop("Serix", sprintf("%s is NA: give it a value or leave it out", what))
  if (is.numeric(x) && x != round(x)) serix_stop("Serix", sprintf("%s takes a whole number, not %s", what, x))
  as.character(x)
}

whole_argument <- function(x, what) {
  if (!is.numeric(x) || length(x) != 1 || is.na(x) || x != round(x))
    serix_stop("Serix", sprintf("%s takes one whole number", what))
  if (abs(x) > .Machine$integer.max)
    serix_stop("Serix", sprintf("%s takes a whole number from -%d to %d, not %s", what, .Machine$integer.max,
                                .Machine$integer.max, format(x)))
  as.integer(x)
}

# 1990, "1990-3" or c(1990, 3): the year, period (month or quarter) and day of the range.
date_entry <- function(x, what) {
  if (is.null(x)) return(NULL)
  if (length(x) > 1) return(paste(vapply(x, text_argument, "", what), collapse = "-"))
  text_argument(x, what)
}

# "out/poll" as the directory and the root of out/poll.log and out/poll.Prn.
output_parts <- function(output) {
  if (is.null(output)) return(list(NULL, NULL))
  output <- path.expand(text_argument(output, "output"))
  root <- basename(output)
  if (!nzchar(root) || grepl("/$", output))
    serix_stop("Serix", sprintf(paste0('output "%s" names a directory; give the directory and the file name root, ',
                                       'as in "out/poll" for out/poll.log and out/poll.Prn.'), output))
  list(dirname(output), root)
}

analyze <- function(data, aggregation = "monthly", dimensions = 1, years = NULL, begin = NULL, end = NULL,
                    smoothing = TRUE, smoother = NULL, eccentric = FALSE, query = NULL, name = NULL, date = NULL, value = NULL,
                    cases = NULL, kind = NULL, columns = NULL, sheet = NULL, output = NULL, band = 0, seed = 1,
                    threads = 0) {
  out <- output_parts(output)
  if (!is.numeric(seed) || length(seed) != 1 || is.na(seed) || seed < 0 || seed > 2^53 || seed != round(seed))
    serix_stop("Serix", sprintf("The band's seed is a whole number from 0 to 2^53, not %s.", format(seed)))
  options <- list(
    aggregation = text_argument(aggregation, "aggregation"),
    dimensions = whole_argument(dimensions, "dimensions"),
    years = text_argument(years, "years"),
    begin = date_entry(begin, "begin"),
    end = date_entry(end, "end"),
    smoothing = isTRUE(smoothing),
    smoother = text_argument(smoother, "smoother"),
    eccentric = isTRUE(eccentric),
    query = text_argument(query, "query"),
    kind = text_argument(kind, "kind"),
    columns = if (length(columns) > 0)
      stats::setNames(vapply(columns, text_argument, "", "columns"), toupper(names(columns))),
    sheet = text_argument(sheet, "sheet"),
    output_dir = out[[1]],
    root = out[[2]],
    band = whole_argument(band, "band"),
    seed = as.numeric(seed),
    threads = whole_argument(threads, "threads")
  )
  frame <- NULL
  if (is.data.frame(data)) {
    frame <- frame_columns(data, text_argument(name, "name"), text_argument(date, "date"),
                           text_argument(value, "value"), text_argument(cases, "cases"))
  } else if (is.character(data) && length(data) == 1 && !is.na(data)) {
    if (!is.null(name) || !is.null(date) || !is.null(value) || !is.null(cases))
      serix_stop("Serix", paste("name, date, value and cases choose the columns of a data frame; a file's columns",
                                "are found by their names, and its prompts answered by columns."))
    options$path <- path.expand(data)
  } else {
    serix_stop("Serix", sprintf("data is a file path or a data.frame, not %s", class(data)[1]))
  }
  result_of(checked(.Call(serix_analyze, options, frame)))
}
