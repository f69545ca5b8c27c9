// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/load_input_file.h"

#include "input/file_signature.h"
#include "platform/failure.h"

namespace serix {

std::string OtherKindLine(std::string_view head, const FileKindRow& row, KindWording wording,
                          const FileKindTable& rows) {
    const SniffedKind sniffed = SniffKind(head, rows);
    if (sniffed.foreign != nullptr)
        return sniffed.foreign->tellsKind ? "It looks like " + sniffed.foreign->looksLike + "." : std::string();
    if (sniffed.row == nullptr || SameReader(*sniffed.row, row) || (sniffed.row->text && row.text))
        return std::string();
    return "It looks like " + sniffed.row->looksLike + ": choose " + KindChoiceText(*sniffed.row, wording) + ".";
}

void LoadInputFile(RunState& st) {
    const FileKindRow& row = KindRowOf(st.Settings.FileKind);
    try {
        row.load(st);
    } catch (const Failure& f) {
        // The reader's own checks are about the file; a failure that already names the file's
        // kind, or is of another nature (memory, arithmetic), stays as it is.
        if (f.Kind() != FailureKind::Check && f.Kind() != FailureKind::Input) throw;
        const std::string line = OtherKindLine(FileHead(st.Settings.InputPath), row, st.Settings.KindChoice);
        throw Failure(f.Title(), line.empty() ? f.Text() : f.Text() + "\n" + line, FailureKind::Input);
    }
}

}  // namespace serix
