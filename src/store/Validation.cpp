/*
 * Runs the field checks of a set from five tables of steps. Each step names a field, a test with
 * its bounds a and b, an English and a Chinese message, and a condition for running. run walks one
 * table in order, skipping steps that do not apply or that pass. At the first failure it moves the
 * focus to that field, shows the message in the current language and returns false. The tables are
 * built on first use and kept for the life of the program.
 */
#include "store/Validation.h"

#include "core/FieldGroups.h"
#include "core/FormView.h"
#include "core/GlobleVar.h"
#include "core/OperationError.h"
#include "core/Prompter.h"
#include "core/WindowRules.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace {

// The tests a step can run. A step fails when its field is in the state the test's comment names.
enum class Test
{
    LengthIsNot,    // text length differs from a
    LengthBelow,    // text length below a
    Empty,          // no text
    NoChoice,       // no entry selected
    OutOfRange,     // value below a or above b
    InRange,        // value from a to b (the reboot interval's forbidden band)
    BelowHeartbeat, // Recon. Interval below Heartbeat Interval: a warning or a question
};

// The condition under which a step runs; a step whose condition does not hold counts as passed.
enum class When
{
    Always,
    HttpModem,
    NotHttpModem,
    BoxTicked
};

// One row of a check table. a and b are read only by the tests that use them, and box only by
// When::BoxTicked.
struct Step
{
    QString field;
    Test test;
    qint64 a = 0;
    qint64 b = 0;
    QString en;
    QString cn;
    When when = When::Always;
    QString box; // the check box of When::BoxTicked
};

// A field's text as a signed decimal integer; anything else ends the check with the conversion
// error of the general error handler.
qint64 valueOf(const IFormView& form, const QString& field)
{
    const QString text = form.text(field);
    bool ok = false;
    // toInt reads the whole text in base 10, so "12a", "1e3" and "" all throw. The trimmed
    // comparison also refuses text with surrounding white space, such as " 80".
    const int value = text.toInt(&ok, 10);
    if (!ok || text.trimmed() != text)
        throw OperationError::notAnInteger(text);
    return value;
}

// HttpModem and NotHttpModem are complements, so one field can carry two ranges of which exactly
// one applies, as Edit5 and Edit8 do.
bool applies(const Step& step, const IFormView& form)
{
    switch (step.when) {
    case When::Always:
        return true;
    case When::HttpModem:
        return WindowRules::IsHttpModem(form);
    case When::NotHttpModem:
        return !WindowRules::IsHttpModem(form);
    case When::BoxTicked:
        return form.checked(step.box);
    }
    return true;
}

// Lengths count every character of the raw text, spaces included. The numeric tests throw from
// valueOf before any message is shown. BelowHeartbeat compares the field with Edit5 as it reads
// now: for example, Edit8 = 30 against Edit5 = 60 fails.
bool fails(const Step& step, const IFormView& form)
{
    switch (step.test) {
    case Test::LengthIsNot:
        return form.text(step.field).size() != step.a;
    case Test::LengthBelow:
        return form.text(step.field).size() < step.a;
    case Test::Empty:
        return form.text(step.field).isEmpty();
    case Test::NoChoice:
        return form.itemIndex(step.field) < 0;
    case Test::OutOfRange: {
        const qint64 v = valueOf(form, step.field);
        return v < step.a || v > step.b;
    }
    case Test::InRange: {
        const qint64 v = valueOf(form, step.field);
        return v >= step.a && v <= step.b;
    }
    case Test::BelowHeartbeat:
        return valueOf(form, step.field) < valueOf(form, QStringLiteral("Edit5"));
    }
    return false;
}

// Returns true only if no applicable step fails, apart from BelowHeartbeat failures that were
// warned about in English or confirmed in Chinese. The focus moves before the message, so it is
// already on the field when the box closes.
bool run(const std::vector<Step>& steps, IFormView& form, IPrompter& prompter,
         const ProgramState& state)
{
    for (const Step& step : steps) {
        if (!applies(step, form) || !fails(step, form))
            continue;
        form.focus(step.field);
        if (step.test == Test::BelowHeartbeat) {
            // The one step that may let the check go on: English warns, Chinese asks.
            if (state.isEnglish()) {
                prompter.warning(step.en);
                continue;
            }
            if (prompter.confirm(step.cn))
                continue;
            return false;
        }
        prompter.warning(state.pick(step.en, step.cn));
        return false;
    }
    return true;
}

// Each Empty step comes before the range test of the same field, so an empty field gets its own
// message instead of the conversion error. By the time Edit8 is compared with Edit5, Edit5 has
// passed one of its range steps and is known to be an integer.
const std::vector<Step>& localSteps()
{
    // Edit85 fails only from 1 to 299: 120 is refused, while 0 and 300 pass. No Empty step comes
    // before it, so an empty Edit85 reaches valueOf and throws. Edit10 fails when it has fewer
    // than four characters.
    static const std::vector<Step> steps{
        {"Edit1", Test::LengthIsNot, 11, 0, "GPRS ID must input 11 bytes!",
         "GPRS ID应该输入11位！"},
        {"Edit3", Test::Empty, 0, 0, "Reconnect interval can not be null!", "重连间隔不能为空！"},
        {"Edit3", Test::OutOfRange, 1, 100, "Reconnect interval out of scope!",
         "重连间隔超出范围！"},
        {"Edit4", Test::Empty, 0, 0, "Local port can not be null!", "本地端口不能为空！"},
        {"Edit4", Test::OutOfRange, 1, 65535, "Local port out of Scope:1-65535!",
         "本地端口范围为：1-65535！"},
        {"Edit5", Test::Empty, 0, 0, "Hearbeat interval can not be null!", "心跳周期不能为空！"},
        {"Edit5", Test::OutOfRange, 0, 3600, "Hearbeat interval be out of scope(0-3600S)!",
         "心跳周期超出范围（0-3600S）！", When::NotHttpModem},
        {"Edit5", Test::OutOfRange, 0, 65535, "Hearbeat interval be out of scope(0-65535S)!",
         "心跳周期超出范围（0-65535S）！", When::HttpModem},
        {"Edit6", Test::Empty, 0, 0, "Maxlength of packge can be not null!", "最大包长不能为空！"},
        // Every packet size from 512 to 1024 bytes is accepted.
        {"Edit6", Test::OutOfRange, 512, 1024, "Maxlength of packge is out of scope(512 or 1024)!",
         "最大包长超出范围（512或1024）！"},
        {"Edit7", Test::Empty, 0, 0, "Min package interval can be not null!",
         "最小包间隔不能为空！"},
        {"Edit7", Test::OutOfRange, 1, 1000, "Min package interval is out of scope(1-1000S)!",
         "最小包间隔超出范围（1-1000S）！"},
        {"Edit8", Test::Empty, 0, 0, "Reconnect interval can be not null!",
         "无响应重连周期不能为空！"},
        {"Edit8", Test::OutOfRange, 0, 3624, "Reconnect interval is out of scope(0-3624S)!",
         "无响应重连周期超出范围（0-3624S）！", When::NotHttpModem},
        {"Edit8", Test::OutOfRange, 0, 65535, "Reconnect interval is out of scope(0-65535S)!",
         "无响应重连周期超出范围（0-65535S）！", When::HttpModem},
        {"Edit8", Test::BelowHeartbeat, 0, 0, "Reconnect interval Must over Hearbeat interval!",
         "无响应重连周期必须大于心跳周期，你确认无响应重连周期小于心跳周期吗？"},
        {"ComboBox13", Test::NoChoice, 0, 0, "Debug information be not chosed!",
         "调试输出信息未选择！"},
        {"ComboBox1", Test::NoChoice, 0, 0, "Device Type be not chosed!", "设备类型未选择！"},
        {"Edit10", Test::LengthBelow, 4, 0, "Zone code must be 4 bytes!", "区号应该为4位！"},
        {"ComboBox2", Test::NoChoice, 0, 0, "Zone be not chosed!", "区号有效未选择！"},
        {"ComboBox3", Test::NoChoice, 0, 0, "IO auto alarm not be chosed!", "IO自动报警未选择！"},
        {"ComboBox4", Test::NoChoice, 0, 0, "IOA threshold not be chosed!", "IOA阀值未选择！"},
        {"ComboBox5", Test::NoChoice, 0, 0, "IOB threshold not be chosed!", "IOB阀值未选择！"},
        {"Edit15", Test::Empty, 0, 0, "Max Reconnect times can not be null!",
         "最多重连次数不能为空！"},
        {"ComboBox26", Test::NoChoice, 0, 0, "IO Alarm mode be out of scope!",
         "IO报警模式未选择！"},
        {"Edit85", Test::InRange, 1, 299, "Reboot interval must be 300 seconds or more!",
         "复位周期必须大于或等于300秒！"},
    };
    return steps;
}

// Besides presence, the password must be exactly six characters. The multi-server list counts only
// while CheckBox4 is ticked.
const std::vector<Step>& apnSteps()
{
    static const std::vector<Step> steps{
        {"Edit16", Test::Empty, 0, 0, "APN can not be null!", "APN不能为空！"},
        {"Edit19", Test::Empty, 0, 0, "Main Server IP can not be null!", "主服务器不能为空！"},
        {"Edit20", Test::Empty, 0, 0, "Main Server port can not be null!",
         "主服务器端口不能为空！"},
        {"ComboBox6", Test::NoChoice, 0, 0, "Network protocol can not be null!",
         "网络协议未选择！"},
        {"ComboBox7", Test::NoChoice, 0, 0, "User protocol can not be null!", "用户协议未选择！"},
        {"Edit23", Test::LengthIsNot, 6, 0, "The password  must be 6 bytes!",
         "登录密码必须为6位！"},
        {"ComboBox25", Test::NoChoice, 0, 0, "multiServer can not be null!",
         "启用多服务器未作选择！", When::BoxTicked, "CheckBox4"},
    };
    return steps;
}

// Every serial list needs a choice; the data mode list ComboBox15 counts only while CheckBox5 is
// ticked.
const std::vector<Step>& comSteps()
{
    static const std::vector<Step> steps{
        {"ComboBox8", Test::NoChoice, 0, 0, "Baud rate can not be null!", "波特率未选择！"},
        {"ComboBox9", Test::NoChoice, 0, 0, "Data Bits can not be null!", "数据位未选择！"},
        {"ComboBox10", Test::NoChoice, 0, 0, "Stop bits can not be null!", "停止位未选择！"},
        {"ComboBox11", Test::NoChoice, 0, 0, "Verify can not be null!", "校验未选择！"},
        {"ComboBox12", Test::NoChoice, 0, 0, "Follow control can not be null!", "流控未选择！"},
        {"ComboBox15", Test::NoChoice, 0, 0, "Data Mode can not be null!", "数据模式未选择！",
         When::BoxTicked, "CheckBox5"},
    };
    return steps;
}

const std::vector<Step>& sourceNumberSteps()
{
    static const std::vector<Step> steps{
        {FieldGroups::dtuBackupNumbers().output, Test::NoChoice, 0, 0,
         "Ouput with Source number can not be null!", "串口输出来源号码未选择！"},
    };
    return steps;
}

// The eight data types of the IO alarm box, in the box's order.
const std::vector<Step>& ioAlarmSteps()
{
    // Built by a lambda on the first call. Message i goes with types[i], so the types list needs
    // at least eight entries in the same order.
    static const std::vector<Step> steps = [] {
        static constexpr std::array<std::array<const char*, 2>, 8> kMessages{{
            {"Data type when Input1 Low  can not be null!", "Input1低时数据类型未选择！"},
            {"Data type when Input1 High  can not be null!", "Input1高时数据类型未选择！"},
            {"Data type when Input2 Low  can not be null!", "Input2低时数据类型未选择！"},
            {"Data type when Input2 High  can not be null!", "Input2高时数据类型未选择！"},
            {"Data type when Output1 Low  can not be null!", "Output1低时数据类型未选择！"},
            {"Data type when Output1 High  can not be null!", "Output1高时数据类型未选择！"},
            {"Data type when Output2 Low  can not be null!", "Output2低时数据类型未选择！"},
            {"Data type when Output2 High  can not be null!", "Output2高时数据类型未选择！"},
        }};
        std::vector<Step> all;
        const QStringList& types = FieldGroups::dtuIoAlarm().types;
        for (size_t i = 0; i < kMessages.size(); ++i)
            all.push_back({types[qsizetype(i)], Test::NoChoice, 0, 0,
                           QString::fromUtf8(kMessages[i][0]), QString::fromUtf8(kMessages[i][1])});
        return all;
    }();
    return steps;
}

} // namespace

namespace Validation {

// Only the local table holds numeric tests, so this is the one check that can throw
// OperationError. The checks share nothing but their tables.
bool CheckLocalParams(IFormView& form, IPrompter& prompter, const ProgramState& state)
{
    return run(localSteps(), form, prompter, state);
}

bool CheckApnServerParams(IFormView& form, IPrompter& prompter, const ProgramState& state)
{
    return run(apnSteps(), form, prompter, state);
}

bool CheckComParams(IFormView& form, IPrompter& prompter, const ProgramState& state)
{
    return run(comSteps(), form, prompter, state);
}

bool CheckSourceNumberOutput(IFormView& form, IPrompter& prompter, const ProgramState& state)
{
    return run(sourceNumberSteps(), form, prompter, state);
}

bool CheckIoAlarmDataTypes(IFormView& form, IPrompter& prompter, const ProgramState& state)
{
    return run(ioAlarmSteps(), form, prompter, state);
}

} // namespace Validation
