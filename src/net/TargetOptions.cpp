/*
 * Checks the dialog's four identity fields against one table and copies the form into ProgramState
 * on OK. Each table entry ties a field name to its required length and to the message pairs for a
 * wrong length and for non-digits. FieldLeft and Ok share the table, so an entry added there is
 * checked both when the field is left and on OK. Ok runs FieldLeft in table order, so the user
 * sees the first failing field's warning and focus, and ProgramState stays untouched until all
 * four fields pass.
 */
#include "net/TargetOptions.h"

#include "core/FormView.h"
#include "core/GlobleVar.h"
#include "core/Prompter.h"
#include "net/OptionsCatalogue.h"

#include <algorithm>
#include <array>

namespace C = OptionsCatalogue;

namespace {

struct FieldCheck
{
    // A reference to the catalogue's name, not a copy.
    const QString& field;
    int length;
    const char* lengthEn;
    const char* lengthCn;
    // The identities go into the frames as they stand: digits only, whatever was pasted.
    const char* digitsEn;
    const char* digitsCn;
};

// In the order OK checks them.
const std::array<FieldCheck, 4> kChecks{{
    {C::TargetId, C::kIdLength, "GPRS ID Must be 11 bytes!", "GPRS ID应该为11位！",
     "GPRS ID Must be digits!", "GPRS ID应该为数字！"},
    {C::LocalId, C::kIdLength, "Local ID Must be 11 bytes!", "Local ID应该为11位！",
     "Local ID Must be digits!", "Local ID应该为数字！"},
    {C::LocalZone, C::kZoneLength, "Zone Must be 4 bytes!", "区号应该为4位！",
     "Zone Must be digits!", "区号应该为数字！"},
    {C::TargetZone, C::kZoneLength, "Zone Must be 4 bytes!", "区号应该为4位！",
     "Zone Must be digits!", "区号应该为数字！"},
}};

// Linear search over the four entries; nullptr for a field without a check, which FieldLeft treats
// as passing.
const FieldCheck* checkOf(const QString& field)
{
    const auto it = std::find_if(kChecks.begin(), kChecks.end(),
                                 [&](const FieldCheck& c) { return c.field == field; });
    return it == kChecks.end() ? nullptr : &*it;
}

bool allDigits(const QString& text)
{
    // Only the Latin-1 digits 0 to 9 pass. An empty text would pass as well, but the length check
    // runs first and rejects it.
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

} // namespace

TargetOptions::TargetOptions(IFormView& form, ProgramState& state, IPrompter& prompter)
    : m_form(form)
    , m_state(state)
    , m_prompter(prompter)
{}

void TargetOptions::Show()
{
    m_form.setText(C::TargetId, m_state.TargetGPRSID);
    m_form.setText(C::TargetZone, m_state.TargetZone);
    m_form.setChecked(C::ZoneValid, m_state.TargetZonValid);
    m_form.setText(C::LocalId, m_state.LocalID);
    m_form.setText(C::LocalZone, m_state.LocalZone);
}

bool TargetOptions::isChecked(const QString& field)
{
    return checkOf(field) != nullptr;
}

bool TargetOptions::FieldLeft(const QString& field)
{
    const FieldCheck* check = checkOf(field);
    if (!check)
        return true;
    const QString text = m_form.text(field);
    const char* en = nullptr;
    const char* cn = nullptr;
    // Length comes first: "12345" in an ID field gets the length message, while "1234567890a" has
    // 11 characters and gets the digits message.
    if (text.size() != check->length) {
        en = check->lengthEn;
        cn = check->lengthCn;
    } else if (!allDigits(text)) {
        en = check->digitsEn;
        cn = check->digitsCn;
    } else {
        return true;
    }
    // pickCn takes the Chinese text first and the English second, the reverse of the table's
    // order.
    m_prompter.warning(m_state.pickCn(QString::fromUtf8(cn), QString::fromUtf8(en)));
    m_form.focus(field);
    return false;
}

bool TargetOptions::Ok()
{
    for (const FieldCheck& check : kChecks) {
        if (!FieldLeft(check.field))
            return false;
    }
    m_state.TargetGPRSID = m_form.text(C::TargetId);
    m_state.LocalID = m_form.text(C::LocalId);
    m_state.LocalZone = m_form.text(C::LocalZone);
    m_state.TargetZone = m_form.text(C::TargetZone);
    // The zone-valid box has no check of its own and is taken over together with the four checked
    // fields.
    m_state.TargetZonValid = m_form.checked(C::ZoneValid);
    return true;
}
