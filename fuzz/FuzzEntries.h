#pragma once

// The fuzzed entry points. Each takes arbitrary bytes, runs them through one
// reader of the program the way a file from elsewhere reaches it, and must
// return without crashing, hanging or leaking whatever the bytes are. The
// libFuzzer programs and the seed runner call the very same functions.

#include <cstddef>
#include <cstdint>

namespace VelmoraFuzz {

/// Sets up what every entry needs once per process (a Qt application object
/// for the picture plugins, a scratch data folder for imports).
void Initialize(int* argc, char*** argv);

/// The date values of GEDCOM lines: the bytes as UTF-8 text through the
/// plain date and the date value (ranges, periods, phrases), both read back.
int FuzzDate(const std::uint8_t* data, std::size_t size);
/// The GEDCOM reader: encoding detection, decoding, the document model.
int FuzzGedCom(const std::uint8_t* data, std::size_t size);
/// A whole import of the bytes as a ".ged" file into a new tree file.
int FuzzImport(const std::uint8_t* data, std::size_t size);
/// The picture decoders with their size limits, and the steps a decoded
/// picture goes through next (thumbnail, tree picture).
int FuzzPicture(const std::uint8_t* data, std::size_t size);

} // namespace VelmoraFuzz
