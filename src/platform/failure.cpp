// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/failure.h"

namespace serix {

// Names the failure kinds and throws Failure for each sort of fault. The platform raisers use
// kProgramName as title and put a prefix before the text, while the last three pass on the
// caller's title and text unchanged.
const char* FailureKindName(FailureKind kind) {
    switch (kind) {
        case FailureKind::Check: return "check";
        case FailureKind::Input: return "input";
        case FailureKind::OtherKind: return "other-kind";
        case FailureKind::Usage: return "usage";
        case FailureKind::Arithmetic: return "arithmetic";
        case FailureKind::File: return "file";
        case FailureKind::Memory: return "memory";
        case FailureKind::Cancelled: return "cancelled";
    }
    // Reached only by a value outside the enumerators, so the result is never null.
    return "check";
}

// Overflow, type mismatch and division by zero share one kind; only the prefix tells them apart.
void RaiseOverflow(const std::string& what) { throw Failure(kProgramName, "Overflow: " + what, FailureKind::Arithmetic); }
void RaiseTypeMismatch(const std::string& what) {
    throw Failure(kProgramName, "Type mismatch: " + what, FailureKind::Arithmetic);
}
void RaiseDivisionByZero(const std::string& what) {
    throw Failure(kProgramName, "Division by zero: " + what, FailureKind::Arithmetic);
}
void RaiseFileError(const std::string& what) { throw Failure(kProgramName, "File error: " + what, FailureKind::File); }
void RaiseOutOfMemory(const std::string& what) {
    throw Failure(kProgramName, "Out of memory: " + what, FailureKind::Memory);
}
// The kind is left to the constructor's default, FailureKind::Check.
void RaiseCheck(const std::string& title, const std::string& text) { throw Failure(title, text); }
void RaiseInput(const std::string& title, const std::string& text) { throw Failure(title, text, FailureKind::Input); }
void RaiseUsage(const std::string& title, const std::string& text) { throw Failure(title, text, FailureKind::Usage); }

}  // namespace serix
