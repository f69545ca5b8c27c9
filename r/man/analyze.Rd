\name{analyze}
\alias{analyze}
\alias{print.serix_result}
\title{Estimate the latent series shared by survey items}
\description{
Estimates the one or two latent series that the items of a file or data frame of survey marginals
share, as the Serix window and \code{serix-batch} do, and returns the numbers of their report
(\code{.log}) and series file (\code{.Prn}) as data frames.
}
\usage{
analyze(data, aggregation = "monthly", dimensions = 1, years = NULL, begin = NULL,
        end = NULL, smoothing = TRUE, smoother = NULL, eccentric = FALSE, query = NULL, name = NULL,
        date = NULL, value = NULL, cases = NULL, kind = NULL, columns = NULL,
        sheet = NULL, output = NULL, band = 0, seed = 1, threads = 0)
}
\arguments{
\item{data}{a file (Stata \code{.dta}, worksheet \code{.wk1} or ASCII text, by its name or
  \code{kind}) or a data.frame with the item name, date, value and number of cases. A column not
  named by \code{name}, \code{date}, \code{value} or \code{cases} is the one whose name the file
  readers know (\code{varname}, \code{date}, \code{value}, \code{n}, ...), else the first, second,
  third and fourth column. Dates may be \code{Date}, \code{POSIXct}, texts (month/day/year or
  year-month-day) or day numbers (30 December 1899 is day 0). A missing value leaves its record
  out; a missing or zero number of cases counts as 1000; a missing date or item name is an error.}
\item{aggregation}{\code{"daily"}, \code{"monthly"}, \code{"quarterly"}, \code{"annual"} or
  \code{"years"} (with \code{years}).}
\item{dimensions}{1 or 2.}
\item{years}{the years per period with \code{aggregation = "years"}.}
\item{begin, end}{the range as 1990, \code{"1990-3"} or \code{c(1990, 3, 15)}, with as many fields
  as the aggregation shows; by default the data's.}
\item{smoothing}{exponential smoothing of the estimated passes; \code{FALSE} is the same as
  \code{smoother = "none"}.}
\item{smoother}{\code{"exponential"} (the default), \code{"state-space"} (a Kalman smoother fitted
  to each pass) or \code{"none"}; with \code{smoothing = FALSE} only \code{"none"} is accepted.}
\item{eccentric}{count October to December with the following year.}
\item{query}{a case selection such as \code{"topic=1 and subtopic<3"} over the numeric columns
  (of a data frame: any but the date column).}
\item{name, date, value, cases}{the data frame's columns of the four record fields.}
\item{kind}{\code{"stata"}, \code{"worksheet"} or \code{"ascii"}: how a file is read.}
\item{columns}{for a file, the answers to its column prompts, as \code{c(N = 4)}.}
\item{sheet}{the sheet of a workbook.}
\item{output}{\code{"dir/root"} writes \code{dir/root.log} and \code{dir/root.Prn}; by default
  nothing is written.}
\item{band, seed, threads}{replicates of the band (0: none), their seed, and the threads (0: all
  cores).}
}
\value{
A list of class \code{serix_result}: \code{series} (dimension, period, label, start and end
\code{Date}s of the period within the range, value, items and pairs read in the period; lower and
upper when a band was computed), \code{items} (item, periods, loading_1 and loading_2, mean, sd),
\code{iterations} (the iteration history), \code{dimensions} (each dimension's closing figures),
\code{notes} (findings that did not stop the run), \code{metric} (the weighted average metric),
\code{log} and \code{prn} (the report and the series file as written), \code{smoother} (the
smoother that ran), and \code{files} (the
paths written, or \code{NULL}).
}
\details{
A run that Serix ends raises a condition of class \code{serix_error} whose message is Serix's
title and text, also given as its fields \code{title} and \code{text}. An interrupt (Ctrl-C, Esc)
during a run stops it as R's own interrupt does: handlers of \code{interrupt} see it, \code{try}
and handlers of errors do not.
}
\examples{
result <- analyze(read.csv(system.file("extdata", "approval.txt", package = "serix")),
                  aggregation = "annual")
result
head(result$items)
}
