/*
 * Turns command ids and double-clicked cells into dial requests, mail links and web links for one
 * contact. Run reads the number or address from the contact's fields, while OnCellDoubleClick uses
 * the text of the cell; both end in the same helpers for dialling and mail. Dialling goes through
 * DialNumber, which keeps the outcome of its search for a dialler in one static binding shared by
 * the whole process.
 */
#include "view/contactactions.h"

#include "model/person.h"
#include "platform/messagebox.h"
#include "platform/telephony.h"
#include "platform/shell.h"
#include "platform/textcodec.h"
#include "res/resource.h"

#include <QCoreApplication>
#include <optional>

namespace contactactions {
namespace {

const QString kAppName = QStringLiteral("Pelmora");
const QString kHomeNumber = QStringLiteral("Home Number");
const QString kBusinessNumber = QStringLiteral("Business Number");

// The dialler of this process: looked for once, on the first dial.
struct TelephonyBinding {
    // An empty optional alone could not tell "not looked for yet" from "looked for and not found";
    // the state does, so a failed search is not repeated.
    enum class State { NotYet, Resolved, Unavailable };
    State state = State::NotYet;
    std::optional<telephony::Dialler> dialler;
};

TelephonyBinding& Binding()
{
    static TelephonyBinding binding;
    return binding;
}

QString FieldText(const CPerson& person, int id) { return textcodec::ToDisplay(person.Field(id)); }

void DialAndReport(const QString& number, const CPerson& person, const QString& comment)
{
    // Any result but 0 gives the same message, whether no dialler was found or the dialler
    // refused.
    if (DialNumber(number, kAppName, FieldText(person, CPerson::Name), comment) != 0)
        msgbox::Show(QCoreApplication::translate("ContactActions", "Unable to dial the number"));
}

void OpenMail(const QString& address) { OpenLink(QStringLiteral("mailto:") + address, SW_SHOWNORMAL); }

} // namespace

int DialNumber(const QString& number, const QString& app, const QString& party, const QString& comment)
{
    TelephonyBinding& binding = Binding();
    if (binding.state == TelephonyBinding::State::Unavailable)
        return kTelephonyNotBound;
    if (binding.state == TelephonyBinding::State::NotYet) {
        binding.dialler = telephony::Dialler::Find();
        binding.state = binding.dialler ? TelephonyBinding::State::Resolved : TelephonyBinding::State::Unavailable;
        if (!binding.dialler)
            return kTelephonyUnavailable;
    }
    // A dialler is present here: Unavailable has returned above, and Resolved is set only when the
    // search gave one.
    return binding.dialler->RequestMakeCall(number, app, party, comment);
}

void ResetTelephonyForTest() { Binding() = TelephonyBinding{}; }

bool IsEnabled(int commandId, const CPerson* selected)
{
    if (!selected)
        return false;
    const bool hasHome = !selected->Field(CPerson::HomePhone).empty();
    const bool hasBusiness = !selected->Field(CPerson::BusinessPhone).empty();
    switch (commandId) {
    // Either number will do, because OnDial falls back from home to business; the two must stay in
    // step.
    case ID_DIAL: return hasHome || hasBusiness;
    case ID_DIAL_HOME: return hasHome;
    case ID_DIAL_BUSINESS: return hasBusiness;
    case ID_EMAIL: return !selected->Field(CPerson::Email).empty();
    default: return false;
    }
}

bool Run(int commandId, const CPerson* selected)
{
    switch (commandId) {
    case ID_DIAL:
        if (selected)
            OnDial(*selected);
        // True even without a selection: the result says that the command belongs here, not that
        // something was done.
        return true;
    case ID_DIAL_HOME:
        if (selected)
            OnDialHome(*selected);
        return true;
    case ID_DIAL_BUSINESS:
        if (selected)
            OnDialBusiness(*selected);
        return true;
    case ID_EMAIL:
        if (selected)
            OnEMail(*selected);
        return true;
    default:
        return false;
    }
}

void OnDialHome(const CPerson& person)
{
    if (!person.Field(CPerson::HomePhone).empty())
        DialAndReport(FieldText(person, CPerson::HomePhone), person, kHomeNumber);
}

void OnDialBusiness(const CPerson& person)
{
    if (!person.Field(CPerson::BusinessPhone).empty())
        DialAndReport(FieldText(person, CPerson::BusinessPhone), person, kBusinessNumber);
}

// With both numbers empty this ends in OnDialBusiness, whose own test stops it, so nothing is
// dialled and no message appears.
void OnDial(const CPerson& person)
{
    if (!person.Field(CPerson::HomePhone).empty())
        OnDialHome(person);
    else
        OnDialBusiness(person);
}

void OnEMail(const CPerson& person)
{
    if (!person.Field(CPerson::Email).empty())
        OpenMail(FieldText(person, CPerson::Email));
}

bool OnCellDoubleClick(int columnId, const QString& text, const CPerson& person)
{
    if (text.isEmpty())
        return false;
    // The cases are CPerson field ids, so the caller must pass the column's id and not its place
    // on the screen.
    switch (columnId) {
    case CPerson::Email:
        OpenMail(text);
        return true;
    case CPerson::HomePhone:
        // The cell's text is what gets dialled; the contact only supplies the name of the party.
        DialAndReport(text, person, kHomeNumber);
        return true;
    case CPerson::BusinessPhone:
        DialAndReport(text, person, kBusinessNumber);
        return true;
    case CPerson::PersonalWebPage:
    case CPerson::BusinessWebPage:
        OpenLink(text.startsWith(QLatin1String("http://")) ? text : QStringLiteral("http://") + text, SW_SHOWNORMAL);
        return true;
    default:
        return false;
    }
}

} // namespace contactactions
