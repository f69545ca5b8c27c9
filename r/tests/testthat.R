# SPDX-License-Identifier: GPL-3.0-or-later
library(testthat)
library(serix)

test_check("serix")
