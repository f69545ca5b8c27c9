# SPDX-License-Identifier: GPL-3.0-or-later
# The native result as data frames.

serial_dates <- function(x) day_zero + as.numeric(x)

series_table <- function(native) {
  periods <- native$periods
  # A period with no day inside the range (the eccentric calendar's October to December at the
  # end) comes with its start after its end: it has no dates.
  undated <- periods$start > periods$end
  periods$start[undated] <- NA
  periods$end[undated] <- NA
  tables <- lapply(native$series, function(s) {
    t <- data.frame(
      dimension = as.integer(s$dimension),
      period = as.integer(periods$period),
      label = periods$label,
      start = serial_dates(periods$start),
      end = serial_dates(periods$end),
      value = s$value,
      items = as.integer(s$items),
      # Pair counts are 64-bit in the core: kept as doubles, exact far beyond what an integer holds.
      pairs = as.numeric(s$pairs),
      stringsAsFactors = FALSE
    )
    if (length(s$lower) > 0) {
      t$lower <- s$lower
      t$upper <- s$upper
    }
    t
  })
  do.call(rbind, tables)
}

items_table <- function(native, dimensions) {
  items <- native$items
  t <- data.frame(item = items$item, periods = as.integer(items$periods), stringsAsFactors = FALSE)
  for (d in seq_len(dimensions)) {
    t[[paste0("loading_", d)]] <- vapply(items$loadings, function(l) if (length(l) >= d) l[d] else NA_real_, 0)
  }
  t$mean <- items$mean
  t$sd <- items$sd
  t
}

result_of <- function(native) {
  iterations <- as.data.frame(native$iterations)
  for (c in c("dimension", "iteration", "items")) iterations[[c]] <- as.integer(iterations[[c]])
  dimensions <- as.data.frame(native$dimensions)
  for (c in c("dimension", "iterations")) dimensions[[c]] <- as.integer(dimensions[[c]])
  structure(list(
    series = series_table(native),
    items = items_table(native, length(native$series)),
    iterations = iterations,
    dimensions = dimensions,
    notes = as.data.frame(native$notes, stringsAsFactors = FALSE),
    metric = native$metric,
    aggregation = native$aggregation,
    years_per_period = native$years_per_period,
    query = trimws(native$query),
    records_in_range = native$records_in_range,
    log = native$log,
    prn = native$prn,
    files = if (nzchar(native$log_path)) c(log = native$log_path, prn = native$prn_path) else NULL,
    band = native$band,
    summary = native$summary,
    smoother = native$smoother
  ), class = c("serix_result", "list"))
}

print.serix_result <- function(x, ...) {
  cat(x$summary, "\n", sep = "")
  for (note in x$notes$text) cat(strwrap(note, width = 100, initial = "note: ", prefix = "      "), sep = "\n")
  cat("series:\n")
  print(utils::head(x$series, 5), row.names = FALSE)
  invisible(x)
}
