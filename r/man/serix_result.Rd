\name{serix_result}
\alias{serix_result}
\alias{summary.serix_result}
\alias{print.summary.serix_result}
\alias{as.data.frame.serix_result}
\alias{plot.serix_result}
\alias{autoplot.serix_result}
\alias{tidy.serix_result}
\alias{glance.serix_result}
\title{Methods for the result of an analysis}
\description{
Summaries, data frames and plots of the result that \code{\link{analyze}} returns.
}
\usage{
\method{summary}{serix_result}(object, ...)
\method{as.data.frame}{serix_result}(x, row.names = NULL, optional = FALSE, ...)
\method{plot}{serix_result}(x, band = TRUE, ...)
\method{autoplot}{serix_result}(object, band = TRUE, ...)
\method{tidy}{serix_result}(x, ...)
\method{glance}{serix_result}(x, ...)
}
\arguments{
\item{object, x}{a result of \code{analyze}.}
\item{row.names, optional}{as for \code{as.data.frame}; \code{optional} is not used.}
\item{band}{draw the band, when the result has one, as a ribbon.}
\item{...}{for \code{plot}, graphical parameters of the series panels; otherwise not used.}
}
\value{
\code{summary}: a list of class \code{summary.serix_result} with \code{settings} (aggregation,
years per period, dimensions, query, records in the range, items, band), \code{dimensions} (each
dimension's closing figures with the mean, standard deviation, range and mean band width of its
series), \code{metric} and \code{notes}; printing it shows them.

\code{as.data.frame} and \code{tidy}: the series in long form, one row per dimension and period,
with columns dimension, period, label, start, end, value, lower, upper (\code{NA} without a band),
items and pairs.

\code{glance}: one row about the run: aggregation, dimensions, items, periods, records, converged,
metric_mean, metric_sd, band_replicates and notes.

\code{plot}: the result, invisibly; it draws a panel per dimension (the series, the band as a
ribbon) with a strip of the items read per period under it. \code{autoplot} (with ggplot2): a
ggplot of the same.
}
\examples{
result <- analyze(read.csv(system.file("extdata", "approval.txt", package = "serix")),
                  aggregation = "annual", band = 20, threads = 1)
summary(result)
head(as.data.frame(result))
plot(result)
}
