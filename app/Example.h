#pragma once

#include <QString>

/// The example tree shipped with the program: "Example.db" in the folder of
/// the executable.
QString ExampleTreeFile();

/// Copies the example tree `source` into the data folder `dataDir` under a
/// fresh tree-file name (eight random digits and ".db", not yet present) and
/// returns that name. A missing `source` is not an error: nothing happens and
/// the result is empty. A failed copy throws std::runtime_error with the
/// system's message.
QString ExportExample(const QString& source, const QString& dataDir);
