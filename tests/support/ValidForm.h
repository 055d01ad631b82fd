#pragma once
// ValidForm: fills an in-memory form so that every DTU group passes its checks and fits its
// records; tests then change the one thing they are about.

#include "MemoryForm.h"

#include <utility>

inline void fillValidParameters(MemoryForm& f)
{
    const std::pair<const char*, const char*> texts[] = {
        {"Edit1", "13800000000"}, {"Edit3", "10"},    {"Edit4", "5000"},   {"Edit5", "120"},
        {"Edit6", "1024"},        {"Edit7", "2"},     {"Edit8", "250"},    {"Edit10", "0000"},
        {"Edit15", "10"},         {"Edit85", "0"},    {"Edit16", "cmnet"}, {"Edit19", "10.0.0.1"},
        {"Edit20", "9000"},       {"Edit22", "9001"}, {"Edit23", "582914"}};
    for (const auto& [name, text] : texts)
        f.setText(name, text);
    for (const char* combo :
         {"ComboBox13", "ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4", "ComboBox5",
          "ComboBox26", "ComboBox6", "ComboBox7", "ComboBox8", "ComboBox9", "ComboBox10",
          "ComboBox11", "ComboBox12", "ComboBox14", "ComboBox16"})
        f.setItemIndex(combo, 0);
    for (int i = 17; i <= 24; ++i)
        f.setItemIndex(QStringLiteral("ComboBox%1").arg(i), 0);
}
