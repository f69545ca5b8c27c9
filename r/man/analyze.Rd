% Made into man/analyze.Rd by serix-option-docs, which fills in the option table's arguments.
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
analyze(data, aggregation = "monthly", dimensions = 1, kind = NULL, sheet = NULL, years = NULL,
        begin = NULL, end = NULL, smoothing = TRUE, smoother = NULL, eccentric = FALSE,
        keep_zeros = FALSE, query = NULL, name = NULL, date = NULL, value = NULL, cases = NULL,
        columns = NULL, output = NULL, band = 0, seed = 1, threads = 0, band_construction = NULL)
}
\arguments{
\item{data}{a file (Stata \code{.dta}, worksheet \code{.wk1}, ASCII text, CSV, Excel \code{.xlsx},
  OpenDocument \code{.ods}, SPSS \code{.sav}/\code{.zsav}/\code{.por} or SAS \code{.sas7bdat}, by its name or
  \code{kind}) or a data.frame with the item name, date, value and number of cases. A column not
  named by \code{name}, \code{date}, \code{value} or \code{cases} is the one whose name the file
  readers know (\code{varname}, \code{date}, \code{value}, \code{n}, ...), else the first, second,
  third and fourth column. Dates may be \code{Date}, \code{POSIXct}, texts (month/day/year or
  year-month-day) or day numbers (30 December 1899 is day 0). A missing value leaves its record
  out; a missing or zero number of cases counts as 1000; a missing date or item name is an error.}
\item{aggregation}{\code{"daily"}, \code{"weekly"}, \code{"monthly"}, \code{"quarterly"}, \code{"annual"} or \code{"years"} (\code{"years"} with \code{years}).}
\item{dimensions}{1 or 2.}
\item{kind}{how a file is read: \code{"stata"}, \code{"worksheet"}, \code{"ascii"}, \code{"csv"}, \code{"xlsx"}, \code{"ods"}, \code{"sav"}, \code{"zsav"}, \code{"por"} or \code{"sas7bdat"}; by default by the file name's ending.}
\item{sheet}{the sheet of an .xlsx or .ods workbook, by name; by default the first.}
\item{years}{the years per period with \code{aggregation = "years"}.}
\item{begin}{the beginning of the range: a year (1990), \code{"1990-3"} or the fields year, period (month, quarter or ISO week) and day as a sequence, with as many fields as the aggregation shows; weekly also \code{"2016-W07"}, a date (its week) or a year alone (its first ISO week; at the end its last); by default the data's.}
\item{end}{the end of the range, in the same forms as \code{begin}.}
\item{smoothing}{exponential smoothing of the estimated passes.}
\item{smoother}{what smooths each estimated pass: \code{"exponential"} (the default), \code{"state-space"} (a Kalman smoother fitted to each pass) or \code{"none"}; smoothing off is \code{"none"}, and smoothing off with another smoother is refused.}
\item{eccentric}{count October to December with the following year (not with weekly periods).}
\item{keep_zeros}{count readings of exactly 0, and periods whose case-weighted mean is exactly 0, as readings (ties of net scores and leads) instead of as no reading.}
\item{query}{a case selection such as \code{"topic=1 and subtopic<3"} over the numeric columns (of a data frame: any but the date column).}
\item{name}{the data frame's column of the item names.}
\item{date}{the data frame's column of the dates.}
\item{value}{the data frame's column of the values.}
\item{cases}{the data frame's column of the numbers of cases.}
\item{columns}{for a file, the answers to its column prompts by field (VARIABLE, DATE, VALUE, N), as \code{N = 4}.}
\item{output}{\code{"dir/root"} writes \code{dir/root.log} and \code{dir/root.Prn}; by default nothing is written.}
\item{band}{replicates of the band, the 5th to 95th percentile of their estimates per period, moved so that their median is the estimate (0: no band).}
\item{seed}{the band's random seed, a whole number from 0 to 2^64 - 1 (in R, seeds above 2^53 as text).}
\item{threads}{threads for the band (0: all cores); the band is the same for any number.}
\item{band_construction}{the band's construction: \code{"centred"} (the default: items drawn again, each reading moved by its poll's sampling error, the smoothing drawn on or off, the band centred on the estimate) or \code{"resampled"} (the earlier band: items drawn again alone), for comparisons.}
}
\value{
A list of class \code{serix_result}: \code{series} (dimension, period, label, start and end
\code{Date}s of the period within the range, value, items and pairs read in the period; lower and
upper when a band was computed), \code{items} (item, periods, loading_1 and loading_2, mean, sd),
\code{iterations} (the iteration history), \code{dimensions} (each dimension's closing figures),
\code{notes} (findings that did not stop the run), \code{metric} (the weighted average metric),
\code{log} and \code{prn} (the report and the series file as written), and \code{files} (the
paths written, or \code{NULL}).
}
\details{
A run that Serix ends raises a condition of class \code{serix_error} whose message is Serix's
title and text, also given as its fields \code{title} and \code{text}, with \code{kind}: what kind of
fault it was (\code{"input"}, \code{"other-kind"}, \code{"usage"}, \code{"arithmetic"}, \code{"file"},
\code{"memory"}, \code{"cancelled"} or \code{"check"}), for handlers that act on it. An interrupt (Ctrl-C, Esc)
during a run stops it as R's own interrupt does: handlers of \code{interrupt} see it, \code{try}
and handlers of errors do not.
}
\seealso{
\code{\link{serix_result}}: \code{summary}, \code{as.data.frame}, \code{plot} and \code{autoplot}
of the result; \code{vignette("serix")} for an example from the data to the plot.
}
\examples{
result <- analyze(read.csv(system.file("extdata", "approval.txt", package = "serix")),
                  aggregation = "annual")
result
head(result$items)
}
