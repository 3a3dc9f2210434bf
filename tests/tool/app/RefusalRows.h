// The rows of the focus tests on every window system: where the focus is
// when Enter is pressed in "BootP Parameters" (each edit, and Go), and which
// field Go refuses (a text in each field, exactly one of them refused, one
// row for each field in the order Go reads them), all from the dialog's
// fields (tests/support/DialogFields.h).
#pragma once

#include "DialogFields.h"
#include "res/Resource.h"

#include <framework/Types.h>

#include <string>
#include <utility>
#include <vector>

namespace focusrows {

// The edits in tab order.
inline const std::vector<int> kEdits = [] {
    std::vector<int> ids;
    for (const typed::Field& f : typed::kFields) ids.push_back(f.id);
    return ids;
}();

struct FocusAt {
    const char* name;
    int id;
};

// Each edit in tab order, then Go.
inline const std::vector<FocusAt> kFocusRows = [] {
    std::vector<FocusAt> rows;
    for (const typed::Field& f : typed::kFields) rows.push_back({f.name, f.id});
    rows.push_back({"go", IDOK});
    return rows;
}();

// The edits' texts by control id, in the order of kEdits.
using Texts = std::vector<std::pair<int, std::string>>;

struct Refusal {
    const char* field;
    Texts texts;
    const char* message;
    int id;  // the refused edit
};

// Texts Go accepts in every field.
inline const typed::Fields kAccepted = typed::Example();

// One row for each field, in the order Go reads them: the accepted texts
// with that field's refused text in its place.
inline const std::vector<Refusal> kRefusals = [] {
    std::vector<Refusal> rows;
    for (const typed::Field* refused : typed::InGoOrder()) {
        Texts texts;
        for (const typed::Field& f : typed::kFields)
            texts.emplace_back(f.id, &f == refused ? std::string(f.refused) : kAccepted.*f.text);
        rows.push_back({refused->name, std::move(texts), refused->refusal, refused->id});
    }
    return rows;
}();

// The rows of one edit.
inline const FocusAt& FocusRowOf(int id) {
    for (const FocusAt& row : kFocusRows)
        if (row.id == id) return row;
    return kFocusRows.back();
}
inline const Refusal& RefusalRowOf(int id) {
    for (const Refusal& row : kRefusals)
        if (row.id == id) return row;
    return kRefusals.front();
}

// The texts after the user typed `c` into the control `id` (an edit, with
// the caret at its end); a button takes no text.
inline Texts TypedInto(Texts texts, int id, char c) {
    for (auto& [edit, text] : texts)
        if (edit == id) text += c;
    return texts;
}

// "ip=10.0.0.1 mask=..." for failure messages.
inline std::string Show(const Texts& texts) {
    std::string shown;
    for (const auto& [id, text] : texts) {
        const typed::Field* field = typed::FieldOf(id);
        const char* name = field ? field->name : "?";
        shown += std::string(shown.empty() ? "" : " ") + name + "=" + text;
    }
    return shown;
}

}  // namespace focusrows
