# SPDX-License-Identifier: GPL-3.0-or-later
# The one condition of the package: Serix's message box title and text, and the kind of fault
# ("check", "input", "other-kind", "usage", "arithmetic", "file", "memory", "cancelled") for
# handlers that act on it; errors in the arguments found before the run are "usage".
serix_stop <- function(title, text, kind = "usage") {
  stop(structure(
    class = c("serix_error", "error", "condition"),
    list(message = paste0(title, ": ", text), call = NULL, title = title, text = text, kind = kind)
  ))
}

# An interrupt (Ctrl-C, Esc) that stopped the native run, signalled as R's own: handlers of
# interrupts see it and handlers of errors (try, tryCatch(error = )) do not, so that a loop over
# analyses stops; unhandled, it returns to the top level as an interrupt does.
interrupted <- function() {
  signalCondition(structure(class = c("interrupt", "condition"), list(message = "", call = NULL)))
  invokeRestart("abort")
}

checked <- function(outcome) {
  if (isTRUE(outcome$interrupted)) interrupted()
  if (!isTRUE(outcome$ok)) serix_stop(outcome$title, outcome$text, outcome$kind)
  outcome
}
