# The one condition of the package: Serix's message box title and text.
serix_stop <- function(title, text) {
  stop(structure(
    class = c("serix_error", "error", "condition"),
    list(message = paste0(title, ": ", text), call = NULL, title = title, text = text)
  ))
}

checked <- function(outcome) {
  if (!isTRUE(outcome$ok)) serix_stop(outcome$title, outcome$text)
  outcome
}
