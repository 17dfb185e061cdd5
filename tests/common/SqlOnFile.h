#pragma once

#include <QString>

#include "store/Sqlite.h"

/// Runs `sql` on the existing database file at `path` through a connection
/// of the program's own kind: how tests give a tree file what another
/// program (or a hostile sender) could have put into it.
inline void ExecOnFile(const QString& path, const QString& sql)
{
    TSqliteConnection c;
    TSqliteOpenOptions options;
    options.Create = false;
    c.Open(path, options);
    c.Exec(sql);
}
