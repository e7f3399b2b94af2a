// The one exported symbol of a language module, and the shape of every
// string table: plain constant data, so loading a module runs no code.
#pragma once

extern "C" {

struct OrvoStringEntry {
  unsigned id;
  const wchar_t* text;
};

struct OrvoStringTable {
  const OrvoStringEntry* entries;
  unsigned count;
};

}

// Name of the table symbol a language module exports.
#define ORVO_STRING_TABLE_SYMBOL "orvo_string_table"
