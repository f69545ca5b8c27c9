# SPDX-License-Identifier: GPL-3.0-or-later
# A data.frame as the plain columns that the native call takes. Only conversion happens here:
# which columns feed the record fields, and every check of the records, is the native library's
# (shared with the Python module).

day_zero <- as.Date("1899-12-30")

as_numbers <- function(x, column, what) {
  if (is.logical(x) || is.numeric(x)) return(as.numeric(x))
  text <- as.character(x)
  numbers <- suppressWarnings(as.numeric(text))
  unreadable <- which(is.na(numbers) & !is.na(text))
  if (length(unreadable) > 0) {
    row <- unreadable[1]
    serix_stop("Serix", sprintf('Row %d of the data frame: the %s "%s" in column "%s" is not a number.',
                                row, what, text[row], column), kind = "input")
  }
  numbers
}

# Day serials (30 December 1899 is day 0) for dates, or texts for the library to read.
as_dates <- function(x, column) {
  if (inherits(x, "POSIXt")) {
    zone <- attr(as.POSIXlt(x), "tzone")[1]
    x <- as.Date(x, tz = if (is.null(zone)) "" else zone)  # the wall-clock day where it was taken
  }
  # The day R shows for a Date with a fraction (a mean of dates, a Date plus hours); as plain
  # numbers, since subclasses such as data.table's IDate bring arithmetic of their own.
  if (inherits(x, "Date")) return(list(dates = floor(as.numeric(x) - as.numeric(day_zero))))
  if (is.factor(x)) x <- as.character(x)
  if (is.character(x)) return(list(date_texts = x))
  if (is.numeric(x) || (is.logical(x) && all(is.na(x)))) return(list(dates = as.numeric(x)))
  serix_stop("Serix", sprintf(paste0('The date column "%s" holds %s values: give Dates, date texts or day numbers ',
                                     "(30 December 1899 is day 0)."), column, class(x)[1]), kind = "input")
}

# The shortest text of x that reads back as x, as the library names a file's numeric items.
shortest_text <- function(x) {
  vapply(x, function(v) {
    for (digits in 15:17) {
      text <- sprintf("%.*g", digits, v)
      if (as.numeric(text) == v) return(text)
    }
    text
  }, "")
}

# The item column as names: labelled codes (haven's labelled, as read_dta gives them) and factors
# by their labels, as the file read by path is named; codes without a label, and numeric items,
# by the library's own rule for numbers.
item_names <- function(item) {
  labels <- attr(item, "labels", exact = TRUE)
  if (is.numeric(item) && !is.null(labels) && !is.null(names(labels))) {
    codes <- as.numeric(unclass(item))
    at <- match(codes, as.numeric(unclass(labels)))
    names <- ifelse(is.na(at), shortest_text(codes), names(labels)[at])
    names[is.na(codes)] <- NA_character_
    return(list(names = unname(names)))
  }
  if (is.numeric(item)) return(list(name_numbers = as.numeric(item)))
  list(names = as.character(item))
}

frame_columns <- function(data, name, date, value, cases) {
  labels <- names(data)
  given <- list(name, date, value, cases)
  fields <- checked(.Call(serix_choose_columns, labels, nrow(data), given))$fields + 1L
  label <- function(i) labels[fields[i]]
  item <- item_names(data[[fields[1]]])
  columns <- c(
    item,
    list(name_column = label(1),
    date_column = label(2),
    values = as_numbers(data[[fields[3]]], label(3), "value"),
    cases = as_numbers(data[[fields[4]]], label(4), "number of cases")
  ))
  columns <- c(columns, as_dates(data[[fields[2]]], label(2)))
  # A query may name any other numeric column of one value per row (not a matrix of several).
  query <- setdiff(which(vapply(data, function(x) (is.numeric(x) || is.logical(x)) && NCOL(x) == 1, logical(1))),
                   fields[1:2])
  columns$query_names <- labels[query]
  columns$query_columns <- lapply(query, function(i) as.numeric(data[[i]]))
  columns
}
