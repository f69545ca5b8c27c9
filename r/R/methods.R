# SPDX-License-Identifier: GPL-3.0-or-later
# Methods for the result: R's own (summary, as.data.frame, plot) and, through delayed
# registration in NAMESPACE, ggplot2's autoplot and generics' tidy and glance when those packages
# are there.

# The series in long form: one row per dimension and period.
as.data.frame.serix_result <- function(x, row.names = NULL, optional = FALSE, ...) {
  s <- x$series
  if (is.null(s$lower)) {
    s$lower <- NA_real_
    s$upper <- NA_real_
  }
  s <- s[c("dimension", "period", "label", "start", "end", "value", "lower", "upper", "items", "pairs")]
  rownames(s) <- row.names
  s
}

# Each dimension's closing figures beside its series' own.
dimension_figures <- function(x) {
  s <- as.data.frame(x)
  per <- lapply(split(s, s$dimension), function(d) data.frame(
    dimension = d$dimension[1], periods = nrow(d), mean = mean(d$value), sd = stats::sd(d$value),
    min = min(d$value), max = max(d$value), band_width = mean(d$upper - d$lower)))
  merge(x$dimensions, do.call(rbind, per), by = "dimension", all = TRUE)
}

summary.serix_result <- function(object, ...) {
  structure(list(
    settings = list(aggregation = object$aggregation, years_per_period = object$years_per_period,
                    dimensions = nrow(object$dimensions), query = object$query,
                    records_in_range = object$records_in_range, items = nrow(object$items),
                    band = object$band),
    dimensions = dimension_figures(object),
    metric = object$metric,
    notes = object$notes$text
  ), class = "summary.serix_result")
}

print.summary.serix_result <- function(x, ...) {
  s <- x$settings
  cat(sprintf("Serix analysis: %s periods%s, %d dimension(s), %d items, %d records in the range\n",
              s$aggregation, if (s$years_per_period > 1) sprintf(" of %d years", s$years_per_period) else "",
              s$dimensions, s$items, s$records_in_range))
  if (nzchar(s$query)) cat("Query: ", s$query, "\n", sep = "")
  if (!is.null(s$band))
    cat(sprintf("Band: %d replicates (seed %.0f), %d failed\n", s$band[["replicates"]], s$band[["seed"]],
                s$band[["failed"]]))
  cat(sprintf("Metric: mean %.3f, sd %.3f\n\n", x$metric[["mean"]], x$metric[["sd"]]))
  print(x$dimensions, row.names = FALSE, digits = 4)
  for (note in x$notes) cat(strwrap(note, width = 100, initial = "note: ", prefix = "      "), sep = "\n")
  invisible(x)
}

# The x positions: each period's middle day where every period has dates, else its number.
period_positions <- function(d) {
  if (!anyNA(d$start)) d$start + (d$end - d$start) / 2 else d$period
}

plot.serix_result <- function(x, band = TRUE, ...) {
  s <- as.data.frame(x)
  dims <- sort(unique(s$dimension))
  # The device's layout and margins as they were, once drawn.
  old <- graphics::par(no.readonly = TRUE)
  on.exit(graphics::par(old))
  graphics::par(mar = c(2.5, 4, 2, 1))
  graphics::layout(matrix(seq_len(2 * length(dims))), heights = rep(c(3, 1), length(dims)))
  for (k in dims) {
    d <- s[s$dimension == k, ]
    at <- period_positions(d)
    banded <- band && !all(is.na(d$lower))
    range_y <- range(c(d$value, if (banded) c(d$lower, d$upper)), na.rm = TRUE)
    graphics::plot(at, d$value, type = "n", ylim = range_y, xlab = "", ylab = paste("dimension", k),
                   main = sprintf("Dimension %d (%s)", k, x$aggregation), ...)
    if (banded)
      graphics::polygon(c(at, rev(at)), c(d$lower, rev(d$upper)), col = grDevices::adjustcolor("steelblue", 0.3),
                        border = NA)
    graphics::lines(at, d$value, lwd = 1.5, col = "steelblue4")
    graphics::plot(at, d$items, type = "h", lwd = 2, col = "grey50", xlab = "", ylab = "items")
  }
  invisible(x)
}

autoplot.serix_result <- function(object, band = TRUE, ...) {
  s <- as.data.frame(object)
  s$at <- if (!anyNA(s$start)) s$start + (s$end - s$start) / 2 else s$period
  s$panel <- paste("dimension", s$dimension)
  aes <- ggplot2::aes
  p <- ggplot2::ggplot(s, aes(x = at, y = value))
  if (band && !all(is.na(s$lower)))
    p <- p + ggplot2::geom_ribbon(aes(ymin = lower, ymax = upper), alpha = 0.3, fill = "steelblue")
  p + ggplot2::geom_line(colour = "steelblue4") +
    ggplot2::geom_rug(aes(alpha = items), sides = "b", show.legend = FALSE) +
    ggplot2::facet_wrap(~panel, ncol = 1, scales = "free_y") +
    ggplot2::labs(x = if (!anyNA(s$start)) "date" else "period", y = "value",
                  title = sprintf("Serix series (%s)", object$aggregation))
}

# The columns autoplot's aesthetics name.
utils::globalVariables(c("at", "value", "lower", "upper", "items", "panel"))

# broom's tables: the series as rows (tidy), the run as one row (glance).
tidy.serix_result <- function(x, ...) as.data.frame(x)

glance.serix_result <- function(x, ...) {
  band <- x$band
  data.frame(aggregation = x$aggregation, dimensions = nrow(x$dimensions), items = nrow(x$items),
             periods = length(unique(x$series$period)), records = x$records_in_range,
             converged = all(x$dimensions$converged), metric_mean = x$metric[["mean"]],
             metric_sd = x$metric[["sd"]], band_replicates = if (is.null(band)) 0 else band[["replicates"]],
             notes = nrow(x$notes), stringsAsFactors = FALSE)
}
