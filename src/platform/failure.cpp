/*
 * Throws the one Failure type for each kind of error: the platform kinds share the title
 * kProgramName and differ in the prefix of their text, while RaiseCheck passes both through
 * unchanged.
 */
#include "platform/failure.h"

namespace serix {

void RaiseOverflow(const std::string& what) { throw Failure(kProgramName, "Overflow: " + what); }
void RaiseTypeMismatch(const std::string& what) { throw Failure(kProgramName, "Type mismatch: " + what); }
void RaiseDivisionByZero(const std::string& what) { throw Failure(kProgramName, "Division by zero: " + what); }
void RaiseFileError(const std::string& what) { throw Failure(kProgramName, "File error: " + what); }
void RaiseOutOfMemory(const std::string& what) { throw Failure(kProgramName, "Out of memory: " + what); }
void RaiseCheck(const std::string& title, const std::string& text) { throw Failure(title, text); }

}  // namespace serix
