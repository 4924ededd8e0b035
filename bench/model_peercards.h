/*
 * Turns a list of contacts into one string of vCards, laid end to end in the order given. The list
 * index picks one of three card writers, and each appends a whole card, BEGIN to END, to the
 * shared output string. Beneath them sit two sets of line helpers: 2.1 text goes through the plain
 * or quoted-printable writers, while 3.0 and 4.0 text is backslash-escaped first and then folded.
 * Optional properties are written only when the field that guards them holds text, so a card's
 * length follows its contact. The output depends on the contacts and on a UID counter that lives
 * as long as the writer object.
 */
#pragma once
// Contacts written as other address books write them, for the reader's
// benchmarks: a phone's 2.1 export (bare types, quoted-printable UTF-8 with soft
// line breaks, an X- line), a 3.0 export with item groups, their labels and
// repeated TYPE parameters, and a 4.0 file (quoted type lists, PREF=, tel: URIs,
// machine data). Each contact takes the three shapes in turn.

#include "model/person.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace benchdata {

// Keep one writer for cards that must not share a UID: the counter runs on from one Write to the
// next, so writing the same list twice gives different 4.0 cards, while two new writers given the
// same list produce the same bytes.
class PeerCardWriter final {
public:
    std::string Write(const std::vector<CPerson>& persons)
    {
        std::string out;
        for (std::size_t i = 0; i < persons.size(); ++i) {
            // The index, not the content, chooses the shape, and it starts over with each call:
            // contacts 0, 3 and 6 become 2.1 cards, 1 and 4 become 3.0, 2 and 5 become 4.0. A list
            // of one or two contacts therefore holds no 4.0 card.
            switch (i % 3) {
            case 0: Phone21(persons[i], out); break;
            case 1: Grouped30(persons[i], out); break;
            default: Rfc40(persons[i], out); break;
            }
        }
        return out;
    }

private:
    // Gives the field as an owned string that can be joined with +. Nothing is escaped here.
    static std::string Text(const CPerson& p, int id) { return std::string(p.Field(id)); }

    // Escapes of a text value of 3.0 and 4.0.
    static std::string Escaped(std::string_view text)
    {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            // The CR of a CRLF pair is dropped so that the pair yields a single escaped break: CR
            // LF between "a" and "b" comes out as a, backslash, n, b.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                continue;
            if (c == '\n')
                out += "\\n";
            else if (c == ',' || c == ';' || c == '\\')
                out.append(1, '\\').append(1, c);
            else
                out += c;
        }
        return out;
    }

    // Folded at 75 octets, as 3.0 and 4.0 writers do.
    static void Line(std::string_view line, std::string& out)
    {
        std::size_t at = 0;
        // The first line may hold 75 octets; later ones get 74, because the space that marks a
        // continuation counts too. A line of 200 octets is cut into 75, 74 and 51, and one of
        // exactly 75 stays whole. The cuts count bytes, so one can fall inside a multi-byte
        // character or an escape, which is whole again only after unfolding.
        std::size_t room = 75;
        while (line.size() - at > room) {
            out.append(line.substr(at, room)).append("\r\n ");
            at += room;
            room = 74;
        }
        out.append(line.substr(at)).append("\r\n");
    }

    // Quoted-printable of 2.1: every non-ASCII byte, "=" and line breaks encoded,
    // soft line breaks keeping lines within 76 octets.
    static void QuotedPrintableLine(std::string_view head, std::string_view value, std::string& out)
    {
        std::string line(head);
        line += ':';
        // Line length is measured from here, since the output already holds earlier lines and
        // cards. The property name and its parameters count towards the limit.
        std::size_t lineStart = out.size();
        out += line;
        for (const char c : value) {
            // Without the unsigned step, a byte such as 0xC3 could widen to a negative int and
            // print as FFFFFFC3 instead of C3.
            const auto byte = static_cast<unsigned char>(c);
            char encoded[4] = {c, 0, 0, 0};
            if (byte >= 0x80 || c == '=' || c == '\r' || c == '\n')
                std::snprintf(encoded, sizeof encoded, "=%02X", byte);
            // A second character is present only if the byte was encoded, so the piece is one byte
            // or three. It is appended whole, which keeps a soft break from splitting an escape.
            const std::string_view piece(encoded, encoded[1] == 0 ? 1 : 3);
            // The limit is 75 to leave room for the "=" of a soft break. With 72 bytes on the
            // line, "=C3" still fits and the "=" becomes the 76th; with 73 the break comes first.
            if (out.size() - lineStart + piece.size() > 75) {
                out += "=\r\n";
                lineStart = out.size();
            }
            out += piece;
        }
        out += "\r\n";
    }

    // Tests for the same bytes that QuotedPrintableLine encodes. The two must change together, or
    // a value that needs encoding would be written raw.
    static bool Plain(std::string_view text)
    {
        for (const char c : text)
            if (static_cast<unsigned char>(c) >= 0x80 || c == '\r' || c == '\n' || c == '=')
                return false;
        return true;
    }

    // An empty value writes no line at all. A plain one goes out unfolded, whatever its length.
    static void Text21(std::string_view head, std::string_view value, std::string& out)
    {
        if (value.empty())
            return;
        if (Plain(value))
            out.append(head).append(":").append(value).append("\r\n");
        else
            QuotedPrintableLine(std::string(head) + ";CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE", value, out);
    }

    void Phone21(const CPerson& p, std::string& out)
    {
        out += "BEGIN:VCARD\r\nVERSION:2.1\r\n";
        const std::string name = Text(p, CPerson::LastName) + ";" + Text(p, CPerson::FirstName) + ";"
                               + Text(p, CPerson::MiddleName) + ";;";
        // Accented names, as a phone holds them, need the encoding.
        QuotedPrintableLine("N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE", name + "\xC3\xA8", out);
        QuotedPrintableLine("FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE", Text(p, CPerson::Name) + "\xC3\xA8", out);
        Text21("TEL;CELL;PREF", p.Field(CPerson::Cellular), out);
        Text21("TEL;HOME;VOICE", p.Field(CPerson::HomePhone), out);
        Text21("TEL;WORK;VOICE", p.Field(CPerson::BusinessPhone), out);
        Text21("TEL;WORK;FAX", p.Field(CPerson::BusinessFax), out);
        Text21("EMAIL;HOME", p.Field(CPerson::Email), out);
        // The city decides for the whole address: a street without a city is not written. The two
        // leading semicolons leave the post office box and extended address empty.
        if (!p.Field(CPerson::HomeCity).empty())
            QuotedPrintableLine("ADR;HOME;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE",
                                ";;" + Text(p, CPerson::HomeStreet) + ";" + Text(p, CPerson::HomeCity) + ";"
                                    + Text(p, CPerson::HomeState) + ";" + Text(p, CPerson::HomePostalCode) + ";"
                                    + Text(p, CPerson::HomeCountry),
                                out);
        Text21("ORG", p.Field(CPerson::Company), out);
        Text21("TITLE", p.Field(CPerson::JobTitle), out);
        Text21("NOTE", p.Field(CPerson::Notes), out);
        if (!p.Field(CPerson::Nickname).empty())
            out.append("X-ANDROID-CUSTOM:vnd.android.cursor.item/nickname;")
                .append(p.Field(CPerson::Nickname))
                .append(";1;;;;;;;;;;;;;\r\n");
        out += "END:VCARD\r\n";
    }

    void Grouped30(const CPerson& p, std::string& out)
    {
        out += "BEGIN:VCARD\r\nVERSION:3.0\r\nPRODID:-//Example//Phone OS 17.0//EN\r\n";
        Line("N:" + Escaped(p.Field(CPerson::LastName)) + ";" + Escaped(p.Field(CPerson::FirstName)) + ";"
                 + Escaped(p.Field(CPerson::MiddleName)) + ";;",
             out);
        Line("FN:" + Escaped(p.Field(CPerson::Name)), out);
        if (!p.Field(CPerson::Company).empty())
            Line("ORG:" + Escaped(p.Field(CPerson::Company)) + ";" + Escaped(p.Field(CPerson::Department)), out);
        if (!p.Field(CPerson::JobTitle).empty())
            Line("TITLE:" + Escaped(p.Field(CPerson::JobTitle)), out);
        int item = 0;
        // Ties a property to its label by a shared prefix, such as item1.TEL and item1.X-ABLabel.
        // The number rises before use and starts again at 1 in each card. Values must arrive
        // already escaped, as only folding happens here.
        const auto grouped = [&](std::string_view head, std::string_view value, std::string_view label) {
            const std::string group = "item" + std::to_string(++item);
            Line(group + "." + std::string(head) + ":" + std::string(value), out);
            Line(group + ".X-ABLabel:" + std::string(label), out);
        };
        if (!p.Field(CPerson::Email).empty())
            grouped("EMAIL;type=INTERNET;type=pref", Escaped(p.Field(CPerson::Email)), "_$!<Other>!$_");
        if (!p.Field(CPerson::Cellular).empty())
            Line("TEL;type=CELL;type=VOICE;type=pref:" + Escaped(p.Field(CPerson::Cellular)), out);
        if (!p.Field(CPerson::HomePhone).empty())
            Line("TEL;type=HOME;type=VOICE:" + Escaped(p.Field(CPerson::HomePhone)), out);
        if (!p.Field(CPerson::BusinessPhone).empty())
            grouped("TEL", Escaped(p.Field(CPerson::BusinessPhone)), "Office");
        if (!p.Field(CPerson::HomeCity).empty()) {
            grouped("ADR;type=HOME;type=pref",
                    ";;" + Escaped(p.Field(CPerson::HomeStreet)) + ";" + Escaped(p.Field(CPerson::HomeCity)) + ";"
                        + Escaped(p.Field(CPerson::HomeState)) + ";" + Escaped(p.Field(CPerson::HomePostalCode)) + ";"
                        + Escaped(p.Field(CPerson::HomeCountry)),
                    "_$!<Home>!$_");
            // Reuses the number the address has just taken, so this must stay directly behind that
            // call. With an e-mail and a business phone before it, the address is item3; without
            // them it is item1.
            out += "item" + std::to_string(item) + ".X-ABADR:it\r\n";
        }
        if (!p.Field(CPerson::PersonalWebPage).empty())
            grouped("URL;type=pref", Escaped(p.Field(CPerson::PersonalWebPage)), "_$!<HomePage>!$_");
        if (!p.Field(CPerson::Notes).empty())
            Line("NOTE:" + Escaped(p.Field(CPerson::Notes)), out);
        out += "BDAY;value=date:1980-05-17\r\n";
        out += "X-SOCIALPROFILE;type=twitter:https://social.example/someone\r\n";
        out += "END:VCARD\r\n";
    }

    void Rfc40(const CPerson& p, std::string& out)
    {
        out += "BEGIN:VCARD\r\nVERSION:4.0\r\n";
        Line("FN:" + Escaped(p.Field(CPerson::Name)), out);
        Line("N:" + Escaped(p.Field(CPerson::LastName)) + ";" + Escaped(p.Field(CPerson::FirstName)) + ";"
                 + Escaped(p.Field(CPerson::MiddleName)) + ";;",
             out);
        // The comma before the fixed second nickname is left unescaped so that it separates two
        // values, while a comma inside the contact's own nickname is escaped.
        if (!p.Field(CPerson::Nickname).empty())
            Line("NICKNAME:" + Escaped(p.Field(CPerson::Nickname)) + ",Nick", out);
        if (!p.Field(CPerson::Email).empty())
            Line("EMAIL;TYPE=\"home,work\";PREF=1:" + Escaped(p.Field(CPerson::Email)), out);
        if (!p.Field(CPerson::Cellular).empty())
            Line("TEL;VALUE=uri;TYPE=\"voice,cell\";PREF=1:tel:" + Text(p, CPerson::Cellular), out);
        if (!p.Field(CPerson::HomePhone).empty())
            Line("TEL;VALUE=uri;TYPE=\"voice,home\":tel:" + Text(p, CPerson::HomePhone), out);
        if (!p.Field(CPerson::BusinessCity).empty())
            Line("ADR;TYPE=work;LABEL=\"" + Escaped(p.Field(CPerson::BusinessCity)) + "\":;;"
                     + Escaped(p.Field(CPerson::BusinessStreet)) + ";" + Escaped(p.Field(CPerson::BusinessCity))
                     + ";;" + Escaped(p.Field(CPerson::BusinessPostalCode)) + ";"
                     + Escaped(p.Field(CPerson::BusinessCountry)),
                 out);
        if (!p.Field(CPerson::BusinessWebPage).empty())
            Line("URL;TYPE=work:" + Escaped(p.Field(CPerson::BusinessWebPage)), out);
        if (!p.Field(CPerson::Notes).empty())
            Line("NOTE:" + Escaped(p.Field(CPerson::Notes)), out);
        out += "GENDER:F\r\nREV:20240601T120000Z\r\n";
        // Adding to a twelve-digit base keeps the last UUID group at twelve digits: the first card
        // ends in 100000000001, the next in 100000000002.
        out += "UID:urn:uuid:4fbe8971-0bc3-424c-9c26-" + std::to_string(100000000000 + ++m_uid) + "\r\n";
        out += "END:VCARD\r\n";
    }

    // Raised only by Rfc40 and never reset.
    long long m_uid = 0;
};

} // namespace benchdata
