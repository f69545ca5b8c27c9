# SPDX-License-Identifier: GPL-3.0-or-later
without_file_line <- function(log) sub("^[^\r]*\r\n", "", log)

test_that("a file gives the numbers of its .log and .Prn", {
  out <- file.path(tempfile("serix"), "r")
  dir.create(dirname(out))
  result <- analyze(example_path(), aggregation = "monthly", dimensions = 2, output = out)
  expect_equal(unname(result$files), paste0(out, c(".log", ".Prn")))
  expect_identical(readChar(paste0(out, ".Prn"), 1e7, useBytes = TRUE), result$prn)
  expect_identical(readChar(paste0(out, ".log"), 1e7, useBytes = TRUE), result$log)
  expect_prn_numbers(result$prn, result)
  expect_log_numbers(result$log, result)
})

test_that("the files are serix-batch's", {
  batch <- Sys.getenv("SERIX_BATCH")
  skip_if(!nzchar(batch), "SERIX_BATCH names no serix-batch")
  dir <- tempfile("serix")
  dir.create(dir)
  input <- file.path(dir, "approval.txt")
  file.copy(example_path(), input)
  status <- system2(batch, c("--quiet", "--aggregation", "quarterly", "--no-smoothing", shQuote(input)), stdout = FALSE)
  expect_equal(status, 0)
  result <- analyze(input, aggregation = "quarterly", smoothing = FALSE, output = file.path(dir, "r"))
  read <- function(name) readBin(file.path(dir, name), "raw", 1e7)
  expect_identical(read("r.log"), read("approval.log"))
  expect_identical(read("r.Prn"), read("approval.Prn"))
})

test_that("print opens with the summary the results window shows", {
  result <- analyze(example_path(), aggregation = "monthly", dimensions = 2)
  shown <- capture.output(print(result))
  expect_identical(shown[1:2], c(
    "serix result: monthly, 468 periods (1971.01 to 2009.12), 2 dimensions, 36 items, 2145 records",
    sprintf("weighted average metric: mean %.2f, sd %.2f", result$metric[["mean"]], result$metric[["sd"]])
  ))
})

test_that("a data.frame gives the numbers of the file", {
  frame <- read.csv(example_path())
  result <- analyze(frame, aggregation = "monthly")
  from_file <- analyze(example_path(), aggregation = "monthly")
  expect_null(result$files)
  expect_true(startsWith(result$log, "Estimation Report for File: data frame\r\n"))
  expect_identical(without_file_line(result$log), without_file_line(from_file$log))
  expect_identical(result$prn, from_file$prn)
  expect_identical(result$series, from_file$series)
  expect_prn_numbers(result$prn, result)
  expect_log_numbers(result$log, result)

  s <- result$series
  expect_named(s, c("dimension", "period", "label", "start", "end", "value", "items", "pairs"))
  expect_s3_class(s$start, "Date")
  expect_s3_class(s$end, "Date")
  expect_equal(s$label[2], "1971.02")
  expect_equal(s$start[2], as.Date("1971-02-01"))
  expect_equal(s$end[2], as.Date("1971-02-28"))
  expect_true(is.list(result) && all(vapply(result[c("series", "items", "iterations", "notes")], is.data.frame, TRUE)))
})

test_that("weekly periods are ISO weeks from Monday to Sunday", {
  frame <- data.frame(Item = rep(c("A", "B"), each = 4),
                      Date = as.Date(c("2015-12-24", "2015-12-31", "2016-01-13", "2016-01-20",
                                       "2015-12-24", "2016-01-03", "2016-01-04", "2016-01-13")),
                      Value = c(40, 50, 60, 55, 30, 35, 45, 50), N = 100)
  result <- analyze(frame, aggregation = "weekly", begin = "2015-W52", end = c(2016, 1, 20))
  s <- result$series
  expect_equal(result$aggregation, "weekly")
  expect_equal(s$label, c("2015-W52", "2015-W53", "2016-W01", "2016-W02", "2016-W03"))
  # R's own week arithmetic: each label is the ISO week of its Monday and its Sunday.
  expect_equal(format(s$start, "%G-W%V"), s$label)
  expect_equal(format(s$end, "%G-W%V"), s$label)
  expect_equal(format(s$start, "%u"), rep("1", 5))
  expect_equal(as.numeric(s$end - s$start), rep(6, 5))
  expect_equal(s$items, c(2L, 2L, 1L, 2L, 1L))
  expect_prn_numbers(result$prn, result)
})

test_that("periods without a day in the range have no dates", {
  s <- analyze(example_path(), aggregation = "quarterly", eccentric = TRUE)$series
  undated <- is.na(s$start)
  expect_equal(sum(undated), 39)  # the fourth quarters count with the following year
  expect_identical(is.na(s$end), undated)
  expect_true(all(endsWith(s$label[undated], ".4")))
  expect_true(all(s$start[!undated] <= s$end[!undated]))
  expect_s3_class(s$start, "Date")
})

test_that("every kind of date column gives the same series", {
  frame <- read.csv(example_path())
  expected <- analyze(frame)$prn
  dates <- as.Date(frame$Date)
  kinds <- list(
    Date = dates,
    `POSIXct in another zone, late in the day` = as.POSIXct(paste(frame$Date, "23:30"), tz = "Pacific/Auckland"),
    factor = factor(frame$Date),
    `day numbers` = as.numeric(dates - as.Date("1899-12-30")),
    `whole day numbers` = as.integer(dates - as.Date("1899-12-30")),
    `Dates with a fraction of a day` = dates + 0.75
  )
  for (kind in names(kinds)) {
    given <- frame
    given$Date <- kinds[[kind]]
    expect_identical(analyze(given)$prn, expected, label = kind)
  }
})

test_that("a Date subclass with arithmetic of its own (as data.table's IDate) counts without a warning", {
  frame <- read.csv(example_path())
  expected <- analyze(frame)$prn
  registerS3method("-", "day_stamp", function(e1, e2) stop("a day stamp's own arithmetic"))
  frame$Date <- structure(as.numeric(as.Date(frame$Date)), class = c("day_stamp", "Date"))
  expect_identical(expect_silent(analyze(frame))$prn, expected)
})

test_that("columns are found by name or given", {
  frame <- read.csv(example_path())
  expected <- analyze(frame)$prn
  known <- setNames(frame, c("varname", "date", "Value", "n"))[c("n", "Value", "date", "varname")]
  expect_identical(analyze(known)$prn, expected)
  own <- cbind(wave = 1, setNames(frame, c("question", "fielded", "pct", "size")))
  expect_identical(analyze(own, name = "question", date = "fielded", value = "pct", cases = "size")$prn, expected)
})

test_that("an interrupt during a long run is R's own interrupt, never an error", {
  skip_on_os("windows")
  frame <- read.csv(example_path())
  system(sprintf("(sleep 2; kill -INT %d) >/dev/null 2>&1", Sys.getpid()), wait = FALSE)
  caught <- tryCatch(analyze(frame, aggregation = "daily", band = 20000, threads = 1),
                     interrupt = function(e) "interrupt", error = function(e) conditionMessage(e))
  expect_identical(caught, "interrupt")
})

test_that("a query selects over the numeric columns", {
  frame <- read.csv(example_path())
  frame$topic <- as.integer(substring(frame$Item, 5)) %% 2 + 1
  selected <- analyze(frame, query = "topic=2")
  alone <- analyze(frame[frame$topic == 2, ])
  expect_equal(selected$query, sprintf("Query Specification: TOPIC=2\r\n%d records after query", sum(frame$topic == 2)))
  expect_identical(selected$prn, alone$prn)
  expect_identical(selected$items, alone$items)
  # A condition that cannot be read is refused, as serix-batch refuses it, not run over every record.
  e <- tryCatch(analyze(frame, query = "(topic=1"), serix_error = function(e) e)
  expect_s3_class(e, "serix_error")
  expect_match(conditionMessage(e), "(TOPIC=1", fixed = TRUE)
  # A matrix column of several values per row is no query column, and stands in no one's way.
  frame$coordinates <- matrix(c(1, 2), nrow(frame), 2, byrow = TRUE)
  expect_identical(analyze(frame, query = "topic=2")$prn, alone$prn)
})

test_that("a band adds lower and upper, the same for any number of threads", {
  frame <- read.csv(example_path())
  plain <- analyze(frame, aggregation = "annual")
  one <- analyze(frame, aggregation = "annual", band = 12, seed = 5, threads = 1)
  two <- analyze(frame, aggregation = "annual", band = 12, seed = 5, threads = 2)
  expect_null(plain$series$lower)
  expect_equal(one$band, c(replicates = 12, failed = 0, seed = 5))
  expect_true(all(one$series$lower <= one$series$upper) && any(one$series$upper > one$series$lower))
  expect_identical(one$series, two$series)
  expect_identical(one$series[names(plain$series)], plain$series)
  expect_identical(one$prn, plain$prn)
})

test_that("0 threads are all cores, and seeds take all of 64 bits (above 2^53 as text)", {
  frame <- read.csv(example_path())
  one <- analyze(frame, aggregation = "annual", band = 6, seed = 2^53, threads = 1)
  all <- analyze(frame, aggregation = "annual", band = 6, seed = 2^53, threads = 0)
  expect_identical(all$series, one$series)
  as_text <- analyze(frame, aggregation = "annual", band = 6, seed = "9007199254740992", threads = 0)
  expect_identical(as_text$series, one$series)
  largest <- analyze(frame, aggregation = "annual", band = 6, seed = "18446744073709551615")
  expect_equal(largest$band[["failed"]], 0)
  expect_false(identical(largest$series$lower, one$series$lower))
})

test_that("numeric item codes are named by the shortest text that reads back, as in Python", {
  frame <- read.csv(example_path())
  codes <- as.integer(substring(frame$Item, 5))
  # k/3, and a code one unit in the 16th digit from 1/3: two items, not one.
  frame$Item <- ifelse(codes == 3, 0.3333333333333334, codes / 3)
  names <- analyze(frame)$items$item
  expect_true(all(c("0.3333333333333333", "0.3333333333333334", "0.6666666666666666") %in% names))
})

test_that("keep_zeros counts ties, and the note on zeros names it beside negative readings", {
  frame <- data.frame(
    Item = rep(c("A", "B", "C"), c(4, 4, 5)),
    Date = c(rep(c("2016-01-15", "2016-02-15", "2016-03-15", "2016-04-15"), 2),
             "2016-01-15", "2016-02-15", "2016-03-10", "2016-03-20", "2016-04-15"),
    Value = c(3, 0, -2, 4, 5, 2, 0, -3, 1, -1, 2, -2, -4),
    N = rep(c(500, 800, 600), c(4, 4, 5)))
  kept <- analyze(frame, keep_zeros = TRUE)
  expect_equal(kept$series$items, c(3, 3, 3, 3))
  dropped <- analyze(frame)
  expect_equal(dropped$series$items, c(3, 2, 1, 3))
  expect_match(dropped$notes$text[dropped$notes$kind == "zero-readings"], "keep_zeros", fixed = TRUE)
  expect_false(identical(kept$prn, dropped$prn))
})

test_that("missing values leave their record out and missing counts count as 1000", {
  frame <- read.csv(example_path())
  gaps <- frame
  gaps$Value[seq(1, nrow(frame), by = 7)] <- NA
  gaps$N[seq(1, nrow(frame), by = 5)] <- NA
  dropped <- frame
  dropped$N[seq(1, nrow(frame), by = 5)] <- 1000
  dropped <- dropped[-seq(1, nrow(frame), by = 7), ]
  expect_identical(analyze(gaps)$prn, analyze(dropped)$prn)
})

test_that("bad arguments are serix errors with the message", {
  frame <- read.csv(example_path())
  na_dates <- frame
  na_dates$Date[c(4, 10)] <- NA
  texts <- frame
  texts$Value <- as.character(texts$Value)
  texts$Value[3] <- "n/a"
  cases <- list(
    list(list(frame, aggregation = "fortnightly"),
         'Serix: Unknown aggregation "fortnightly": choose daily, weekly, monthly, quarterly, annual or years.'),
    list(list(frame, date = "Datum"),
         'Serix: The data frame has no column "Datum" for the date; its columns are Item, Date, Value, N.'),
    list(list(frame[c("Item", "Date", "Value")]),
         "Serix: The data frame has no column for the number of cases: name it with cases"),
    list(list(frame[0, ]), "Serix: The data frame has no rows."),
    list(list(na_dates), 'Serix: The date column "Date" is missing (NA) in 2 of 2145 rows: rows 4 and 10.'),
    list(list(texts), 'Serix: Row 3 of the data frame: the value "n/a" in column "Value" is not a number.'),
    list(list(frame, dimensions = 3), "Serix: The number of dimensions to extract is 1 or 2, not 3."),
    list(list(frame, aggregation = NA), "Serix: aggregation is NA: give it a value or leave it out"),
    list(list(frame, band = 1e10), "Serix: The number of band replicates is at most 2147483647, not 10000000000."),
    list(list(frame, threads = -1), "Serix: The number of threads is 0 (all cores) or more, not -1."),
    list(list(frame, band = 2.5), "Serix: band takes a whole number, not 2.5"),
    list(list(frame, band = c(1, 2)), "Serix: band takes one value, not 2"),
    list(list(frame, seed = -1), "Serix: The band's seed is a whole number from 0 to 2^64 - 1, not -1."),
    list(list(frame, seed = "18446744073709551616"),
         "Serix: The band's seed is a whole number from 0 to 2^64 - 1, not 18446744073709551616."),
    list(list(frame, seed = 2^60), "Serix: seed takes a whole number up to 2^53 as a number; give a larger seed as text"),
    list(list(frame, output = "out/"), 'Serix: output "out/" names a directory'),
    list(list(frame, aggregation = "years"), 'Serix: the prompt "Number of Years" needs an answer: give years'),
    list(list(example_path(), name = "Item"), "Serix: name, date, value and cases choose the columns of a data frame"),
    list(list(list(1, 2)), "Serix: data is a file path or a data.frame, not list"),
    list(list(frame, kind = "csv"), "Serix: kind is for a file"),
    list(list(frame, columns = c(N = 4)), "Serix: columns answers a file's column prompts")
  )
  for (case in cases) {
    e <- tryCatch(do.call(analyze, case[[1]]), serix_error = function(e) e)
    expect_s3_class(e, "serix_error")
    expect_true(startsWith(conditionMessage(e), case[[2]]), label = conditionMessage(e))
    expect_equal(e$title, "Serix")
  }
})

test_that("a file's failure carries Serix's title and text", {
  bad <- tempfile(fileext = ".txt")
  writeLines(c("Item,Date,Value,N", "A,1990-01-01,50,100", "A,1990-13-01,51,100"), bad)
  e <- tryCatch(analyze(bad), serix_error = function(e) e)
  expect_equal(e$title, "Read error in Module PreRead")
  expect_equal(e$text, paste0(bad, ', data line 2 (line 3 of the file): the date field "1990-13-01" is not a date ',
                              "(month/day/year or year-month-day)."))
})

test_that("the smoother is chosen by name, and smoothing = FALSE means none", {
  ss <- analyze(example_path(), aggregation = "quarterly", smoother = "state-space")
  expect_identical(ss$smoother, "state-space")
  expect_true(grepl("\r\nExponential Smoothing: Off\r\nState-Space Smoothing: On\r\n", ss$log, fixed = TRUE))
  off <- analyze(example_path(), aggregation = "quarterly", smoothing = FALSE)
  none <- analyze(example_path(), aggregation = "quarterly", smoother = "none")
  expect_identical(off$smoother, "none")
  expect_identical(off$log, none$log)
  expect_identical(analyze(example_path(), aggregation = "quarterly")$smoother, "exponential")
  expect_error(analyze(example_path(), smoothing = FALSE, smoother = "state-space"), "contradicts",
               class = "serix_error")
  expect_error(analyze(example_path(), smoother = "kalman"), "Unknown smoother", class = "serix_error")
})

test_that("a failure names its kind for handlers that act on it", {
  text <- tempfile(fileext = ".txt")
  writeLines("A,1/1/1990,50,100", text)
  frame <- read.csv(example_path())
  cases <- list(
    list(list(frame, aggregation = "fortnightly"), "usage"),
    list(list(frame[0, ]), "input"),
    list(list(tempfile(fileext = ".txt")), "file"),
    list(list(text, kind = "stata", output = tempfile()), "input")
  )
  for (case in cases) {
    e <- tryCatch(do.call(analyze, case[[1]]), serix_error = function(e) e)
    expect_s3_class(e, "serix_error")
    expect_equal(e$kind, case[[2]], label = conditionMessage(e))
  }
  # A text file read as Stata: the reader's message, then what the file looks like.
  e <- tryCatch(analyze(text, kind = "stata", output = tempfile()), serix_error = function(e) e)
  expect_true(endsWith(e$text, "\nIt looks like a text file: choose --kind ascii."), label = e$text)
})
