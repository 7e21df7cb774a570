// The fifteen globals the settings file keeps, taken and put back as one value so
// that a test can compare them all at once.
#pragma once

#include <cstring>
#include <ostream>
#include <string>
#include <tuple>

#include "puzzle/board.h"
#include "records/settings.h"

// The fields are in the same order as the brace lists in before(), startingsettings and
// applysettings.
struct SettingsState {
    int level, buttonswap, upload, useqmarks, customx, customy, custommines, showhundredths;
    int thickgrid, colourblanks, tbest;
    std::string lastname, tourncrypt, tenddate, acctcode;

    // std::tie binds references to the fields, so == compares the integers and the strings member
    // by member in this order.
    auto fields() const {
        return std::tie(level, buttonswap, upload, useqmarks, customx, customy, custommines, showhundredths,
                        thickgrid, colourblanks, tbest, lastname, tourncrypt, tenddate, acctcode);
    }
    bool operator==(const SettingsState& other) const { return fields() == other.fields(); }
};

// gtest uses this to print both sides of a failing EXPECT_EQ.
inline std::ostream& operator<<(std::ostream& out, const SettingsState& s) {
    return out << "{" << s.level << " " << s.buttonswap << " " << s.upload << " " << s.useqmarks << " "
               << s.customx << " " << s.customy << " " << s.custommines << " " << s.showhundredths
               << " | grid " << s.thickgrid << " " << s.colourblanks << " | tbest " << s.tbest << " | name \""
               << s.lastname << "\" crypt \"" << s.tourncrypt << "\" date \"" << s.tenddate << "\" acct \""
               << s.acctcode << "\"}";
}

// The values before any settings file is read.
inline SettingsState startingsettings() {
    return {0, 0, 1, 0, 10, 5, 20, 0, 0, 0, 0, "", "", "", ""};
}

inline SettingsState currentsettings() {
    // Each char array is copied into a std::string up to its first zero byte.
    return {level, buttonswap, upload, useqmarks, customx, customy, custommines, showhundredths,
            thickgrid, colourblanks, tbest, lastname, tourncrypt, tenddate, acctcode};
}

inline void copyfield(char* field, size_t capacity, const std::string& text) {
    // Copies at most capacity − 1 bytes and always terminates. For example, a 40-byte text with
    // capacity 30 keeps 29 bytes.
    size_t length = text.size() < capacity - 1 ? text.size() : capacity - 1;
    memcpy(field, text.data(), length);
    field[length] = 0;
}

// This is the counterpart of currentsettings. Any text longer than its global's array is cut to
// fit.
inline void applysettings(const SettingsState& s) {
    level = s.level;
    buttonswap = s.buttonswap;
    upload = s.upload;
    useqmarks = s.useqmarks;
    customx = s.customx;
    customy = s.customy;
    custommines = s.custommines;
    showhundredths = s.showhundredths;
    thickgrid = s.thickgrid;
    colourblanks = s.colourblanks;
    tbest = s.tbest;
    copyfield(lastname, sizeof lastname, s.lastname);
    copyfield(tourncrypt, sizeof tourncrypt, s.tourncrypt);
    copyfield(tenddate, sizeof tenddate, s.tenddate);
    copyfield(acctcode, sizeof acctcode, s.acctcode);
}
