#pragma once

// The four built-in language tables (LangEn.cpp, LangDe.cpp, LangFr.cpp,
// LangEs.cpp). Each is built on first use and never changes.

#include "settings/LangUtils.h"

const TLangTable& LangEnTable();
const TLangTable& LangDeTable();
const TLangTable& LangFrTable();
const TLangTable& LangEsTable();

/// The built-in table of language `number` (anything but 2-4 gives English).
const TLangTable& LangTableOf(int number);
