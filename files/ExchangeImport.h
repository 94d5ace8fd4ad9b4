#pragma once
// Taking translations back from the exchange formats that carry each string's id themselves
// (XLIFF units, CSV rows). Each record becomes the PO entry it stands for and goes through the
// PO import (PoExchange.h), so every format marks, keeps and reports by the same rules: a
// confirmed record with a target marks the translation translated, an unconfirmed one leaves
// it unmarked (an empty unconfirmed target clears it), a record without a target changes
// nothing; a source that is no longer the default text, or a target whose control characters
// differ from the default text's, is taken but not marked, and reported.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/StringDefTable.h"

namespace quorvel {

struct ExchangeRecord {
    std::string place;   // where it is, for messages: "line 12"
    std::string id;      // the string's id as written
    std::string source;  // the default text as the file has it (UTF-8, control pictures)
    bool hasTarget = false;
    std::string target;  // the translation as the file has it
    bool confirmed = false;  // translated / approved, rather than to be reviewed
};

// How the format names its parts in messages: "unit", "source", "target".
struct ExchangeWords {
    const char* record;
    const char* source;
    const char* target;
};

struct ExchangeSummary {
    size_t marked = 0;
    size_t unmarked = 0;
    size_t cleared = 0;
    size_t empty = 0;
    std::vector<std::string> issues;  // one line each: "line 12: unit 1042: why"
};

// A source or target that differs from what was exported only in its line breaks (an XML
// parser reads a raw CR LF as LF; spreadsheets write LF) counts as the exported one.
ExchangeSummary importExchangeRecords(const std::vector<ExchangeRecord>& records, StringDefTable& table,
                                      const ExchangeWords& words);

}  // namespace quorvel
