// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Checks of a workbook before the spreadsheet library reads it. The central directory of its ZIP
// archive: the library allocates what the directory declares, so a damaged or hostile file must be
// refused first. And its XML parts, which the library's parsers cannot be trusted to fail on.
#include <cstdint>
#include <optional>
#include <string_view>

namespace serix {

// The parts of a workbook may unpack to at most this many bytes together.
inline constexpr std::uint64_t kMaxWorkbookUnpackedBytes = std::uint64_t{256} << 20;

// The sum of the unpacked sizes that the directory declares (the larger of the directory's and
// the entry's own header's, for each entry); nullopt when there is no directory, it or a header
// lies outside the data, an entry's packed size is larger than the data, an entry declares more
// unpacked bytes than its packed bytes can give, or an entry is stored in the 64-bit form (ZIP64).
std::optional<std::uint64_t> ZipUnpackedSize(std::string_view bytes);

// The XML part is well formed: one root element, tags that nest and match, quoted attributes,
// references that are the five named ones or numeric ("&#65;", "&#x41;"), terminated comments,
// processing instructions and CDATA sections, and no document type declaration (whose entities
// could expand without bound). The spreadsheet library's parsers assume well-formed input and end
// the program on some malformed parts instead of failing the read.
// [knownBegin, knownEnd), when not empty, is text already known to be well-formed content of an
// element, its elements balanced and at most four deep: the check passes over it where it meets
// it as an element's content, and reads it as any other text elsewhere.
bool IsWellFormedXml(std::string_view xml, std::size_t knownBegin = 0, std::size_t knownEnd = 0);

}  // namespace serix
