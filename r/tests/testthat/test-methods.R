# SPDX-License-Identifier: GPL-3.0-or-later
# The result's methods, and item columns named by their labels.

banded <- function() analyze(example_path(), aggregation = "annual", dimensions = 2, band = 20, threads = 2)

test_that("as.data.frame is the series in long form, with bounds missing without a band", {
  result <- banded()
  frame <- as.data.frame(result)
  expect_named(frame, c("dimension", "period", "label", "start", "end", "value", "lower", "upper", "items", "pairs"))
  periods <- nrow(result$series) / 2
  expect_identical(frame$dimension, rep(1:2, each = periods))
  expect_identical(frame$value, result$series$value)
  expect_true(all(frame$lower <= frame$upper))
  plain <- as.data.frame(analyze(example_path(), aggregation = "quarterly"))
  expect_true(all(is.na(plain$lower)) && all(is.na(plain$upper)))
  expect_s3_class(plain$start, "Date")
})

test_that("summary gives the settings, each dimension's figures and the notes", {
  result <- banded()
  s <- summary(result)
  expect_s3_class(s, "summary.serix_result")
  expect_identical(s$settings$aggregation, "annual")
  expect_identical(s$settings$dimensions, 2L)
  expect_equal(s$settings$band[["replicates"]], 20)
  expect_identical(s$dimensions$dimension, 1:2)
  d1 <- result$series$value[result$series$dimension == 1]
  expect_equal(s$dimensions$mean[1], mean(d1))
  expect_equal(s$dimensions$max[1], max(d1))
  expect_identical(s$dimensions$converged, result$dimensions$converged)
  shown <- capture.output(print(s))
  expect_match(shown[1], "annual periods, 2 dimension\\(s\\), 36 items")
  expect_true(any(grepl("^Band: 20 replicates", shown)))
})

test_that("plot draws into a device: a panel and a strip per dimension", {
  result <- banded()
  file <- tempfile(fileext = ".pdf")
  grDevices::pdf(file)
  panels <- 0
  setHook("plot.new", function() panels <<- panels + 1)
  expect_invisible(plot(result))
  expect_invisible(plot(result, band = FALSE))
  setHook("plot.new", NULL, "replace")
  grDevices::dev.off()
  expect_equal(panels, 8)
  # The device is left as it was: one panel to a page.
  grDevices::pdf(NULL)
  plot(banded())
  expect_identical(graphics::par("mfrow"), c(1L, 1L))
  grDevices::dev.off()
  grDevices::pdf(NULL)
  on.exit(grDevices::dev.off())
  plot(analyze(example_path(), aggregation = "quarterly"))
})

test_that("autoplot gives a ggplot with the band as a ribbon", {
  skip_if_not_installed("ggplot2")
  result <- banded()
  p <- ggplot2::autoplot(result)
  expect_s3_class(p, "ggplot")
  layers <- vapply(p$layers, function(l) class(l$geom)[1], "")
  expect_true("GeomRibbon" %in% layers)
  expect_false("GeomRibbon" %in% vapply(ggplot2::autoplot(result, band = FALSE)$layers,
                                        function(l) class(l$geom)[1], ""))
  built <- ggplot2::ggplot_build(p)
  expect_equal(length(unique(built$layout$layout$PANEL)), 2)
})

test_that("tidy and glance give broom's frames", {
  skip_if_not_installed("generics")
  result <- banded()
  expect_identical(generics::tidy(result), as.data.frame(result))
  g <- generics::glance(result)
  expect_identical(nrow(g), 1L)
  expect_identical(g$dimensions, 2L)
  expect_identical(g$items, 36L)
  expect_equal(g$band_replicates, 20)
})

test_that("a .dta's labelled item codes, and factors, are named by their labels as the file is", {
  skip_if_not_installed("haven")
  frame <- read.csv(example_path())
  codes <- as.numeric(sub("item", "", frame$Item))
  # Labels for all but one code: that one keeps its number.
  labels <- stats::setNames(1:35, sprintf("Question %02d", 1:35))
  dta <- data.frame(varname = haven::labelled(codes, labels), date = as.Date(frame$Date), value = frame$Value,
                    n = frame$N)
  path <- tempfile(fileext = ".dta")
  haven::write_dta(dta, path)
  by_path <- analyze(path, aggregation = "annual")
  read <- haven::read_dta(path)
  expect_s3_class(read$varname, "haven_labelled")
  by_frame <- analyze(read, aggregation = "annual")
  expect_setequal(by_frame$items$item, c(names(labels), "36"))
  expect_identical(by_frame$items, by_path$items)
  expect_identical(by_frame$prn, by_path$prn)
  as_factor <- analyze(haven::as_factor(read), aggregation = "annual")
  expect_identical(as_factor$items, by_path$items)
  plain_factor <- analyze(transform(dta, varname = factor(sprintf("Question %02d", codes))), aggregation = "annual")
  expect_true(all(grepl("^Question", plain_factor$items$item)))
})
