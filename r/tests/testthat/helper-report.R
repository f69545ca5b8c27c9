# SPDX-License-Identifier: GPL-3.0-or-later
# The example survey, and the numbers of a .log and .Prn checked against a result as the report
# formats them.

example_path <- function() system.file("extdata", "approval.txt", package = "serix", mustWork = TRUE)

# The value rounded as the report rounds it: on its exact binary value, halves away from zero.
rounded_text <- function(value, decimals) {
  exact <- sprintf("%.60f", abs(value))  # every digit of the binary value
  point <- regexpr(".", exact, fixed = TRUE)
  digits <- as.integer(strsplit(sub(".", "", substr(exact, 1, point + decimals), fixed = TRUE), "")[[1]])
  if (as.integer(substr(exact, point + decimals + 1, point + decimals + 1)) >= 5) {
    i <- length(digits)
    while (i >= 1 && digits[i] == 9) {
      digits[i] <- 0
      i <- i - 1
    }
    if (i == 0) digits <- c(1, digits) else digits[i] <- digits[i] + 1
  }
  whole <- paste(digits[seq_len(length(digits) - decimals)], collapse = "")
  text <- if (decimals > 0) paste0(whole, ".", paste(utils::tail(digits, decimals), collapse = "")) else whole
  if (value < 0) paste0("-", text) else text
}

same_number <- function(text, value, decimals) as.numeric(text) == as.numeric(rounded_text(value, decimals))

report_lines <- function(text) strsplit(text, "\r\n", fixed = TRUE)[[1]]

# The lines (or rows) where the report and the result disagree; none expected.
expect_no_mismatch <- function(ok, lines) {
  expect_true(all(ok), info = paste(utils::head(lines[!ok], 3), collapse = " | "))
}

expect_prn_numbers <- function(prn, result) {
  lines <- report_lines(prn)
  lines <- lines[nzchar(lines)]
  s <- result$series
  expect_equal(length(lines), nrow(s))
  fields <- strsplit(lines, "\t", fixed = TRUE)
  n <- lengths(fields)
  field <- function(back) mapply(function(f, k) f[k], fields, n - back)
  ok <- mapply(same_number, field(2), s$value, 3) & as.integer(field(1)) == s$items & as.integer(field(0)) == s$pairs
  if (result$aggregation %in% c("monthly", "quarterly", "weekly")) {
    parts <- strsplit(s$label, if (result$aggregation == "weekly") "-W" else ".", fixed = TRUE)
    ok <- ok & vapply(fields, `[`, "", 1) == vapply(parts, `[`, "", 1) &
      as.integer(vapply(fields, `[`, "", 2)) == as.integer(vapply(parts, `[`, "", 2))
  }
  expect_no_mismatch(ok, lines)
}

expect_log_numbers <- function(log, result) {
  lines <- report_lines(log)
  iteration <- lines[nchar(lines) == 58 & grepl("^ *[0-9]+ ", lines)]
  it <- result$iterations
  expect_gt(length(iteration), 0)
  expect_equal(length(iteration), nrow(it))
  f <- strsplit(trimws(iteration), " +")
  column <- function(k) vapply(f, `[`, "", k)
  ok <- as.integer(column(1)) == it$iteration & as.integer(column(4)) == it$items &
    mapply(same_number, column(2), it$convergence, 4) & mapply(same_number, column(3), it$criterion, 3) &
    mapply(same_number, column(5), it$reliability, 3) & mapply(same_number, column(6), it$alpha_f, 3) &
    mapply(same_number, column(7), it$alpha_b, 3)
  expect_no_mismatch(ok, iteration)

  start <- match("Loadings and descriptive variable information", lines) + 5
  items <- result$items
  rows <- lines[start + seq_len(nrow(items)) - 1]
  f <- strsplit(trimws(rows), " +")
  column <- function(k) vapply(f, `[`, "", k)
  ok <- column(2) == items$item & as.integer(column(3)) == items$periods &
    mapply(same_number, column(4), items$loading_1, 3) & mapply(same_number, column(6), items$mean, 3) &
    mapply(same_number, column(7), items$sd, 3)
  if (!is.null(items$loading_2)) ok <- ok & mapply(same_number, column(5), items$loading_2, 3)
  expect_no_mismatch(ok, rows)

  eigen <- strsplit(lines[startsWith(lines, "Eigen Estimate ")], " ")
  figures <- result$dimensions[!is.na(result$dimensions$eigen_estimate), ]
  expect_equal(length(eigen), nrow(figures))
  expect_true(all(mapply(same_number, vapply(eigen, `[`, "", 3), figures$eigen_estimate, 2) &
                  mapply(same_number, vapply(eigen, `[`, "", 6), figures$eigen_possible, 2)))
  metric <- strsplit(trimws(lines[startsWith(lines, "Weighted Average Metric: ")]), " +")[[1]]
  expect_true(same_number(metric[5], result$metric[["mean"]], 2))
  expect_true(same_number(metric[8], result$metric[["sd"]], 2))
}
