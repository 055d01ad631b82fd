/*
 * Maps a form field's designer name to its help text in the current language, shows that text in
 * the log pane, and decides which typed keys the numeric and telephone fields accept. helpLines
 * first checks the Device Type box, whose help runs over several lines, and otherwise looks in a
 * fixed table that is built once on first use. ShowFieldHelp then replaces the pane's contents
 * with whatever list it is given. The key filter does not depend on the help and looks at a single
 * character only.
 */
#include "store/FieldHelp.h"

#include "core/Feedback.h"
#include "core/GlobleVar.h"

#include <QHash>

namespace {

// One field's help in both languages; the language is chosen at lookup time, so a change of
// language needs no rebuild of the table.
struct HelpText
{
    // Passed first to pickCn in helpLines.
    QString cn;
    QString en;
};

// Texts as the tool has always shown them, odd spelling and full-width punctuation included.
const QHash<QString, HelpText>& helpTable()
{
    // A function-local static, built on the first call and then shared by every lookup; the keys
    // are designer names, and a name absent here has no help.
    static const QHash<QString, HelpText> table{
        {"Edit1",
         {"GPRS的ID号：Corvane的唯一标识，在通讯过程中起作用。",
          "GPRS ID: Corvane unique mark,be used in transmittion."}},
        {"Edit2",
         {"DTU所用的SIM卡的号码，仅作用户记录用。",
          "SIM Code:DTU SIM Card number, only be used for users record."}},
        {"Edit3",
         {"DTU重连间隔：若DTU与主服务器或备用服务器连接出错或被断开，重新与备用服务器或主服务器连接"
          "的时间间隔。",
          "Dis_Recon Interval(S): if DTU be disconnected from Main server or backup server, the "
          "interval of reconnect with  backup server or main server."}},
        {"Edit4", {"本地端口：DTU本地的TCP或UDP的端口。", "Local Port:DTU Local TCP or UDP port."}},
        {"Edit5",
         {"心跳包间隔：DTU与服务器心跳的间隔，以秒为单位，范围：0-300S。",
          "Heartbeat Interval(S):DTU heartbeat interval with server(scope:0-3600S)."}},
        {"Edit6",
         {"最大包长：DTU发送数据一包数据最大的字节数（最大值1024字节）。",
          "Max Package(Bytes): Max length of one packge when DTU send data(512byte or "
          "1024bytes)."}},
        {"Edit7",
         {"最小包传输间隔：数据包的最小间隔时间(0-1000ms) "
          "串口接收到两次数据的间隔如果小于这个值则被当成一包, 1 ~ 10 单位为100ms 。",
          "Data MinInterval(100ms):The interval of two package,when received data from COM port,if "
          "under the value,then put the data into one package,unit:100ms,value scope:1 to 10. "}},
        {"ComboBox13",
         {"调试输出信息：DTU在工作时会输出一些工作状态的信息，None:不输出调试信息，Normal:"
          "输出简单调试信息，Detail:输出详细调试信息。",
          "Debug Information：DTU will output some information when work,None: no "
          "information,Normal:output sample information，Detail:output detail information."}},
        {"Edit8",
         {"无响应重连周期：多长时间没收到服务器回应就认为网络出问题，应该重新连接网络，如果设置成 "
          "0 则不检查此项。范围：0-3600s",
          "Recon. Interval(S):when no response from server,DTU will reconnect with server. if set "
          "this parameters to 0, DTU will not check it. scope:0-3600s."}},
        {"Edit10", {"区号：DTU所属的工作区号。", "Zone: DTU work Zone(when Zone is enabled)."}},
        {"ComboBox2",
         {"区号有效：DTU所属的工作区号启用或禁用。",
          "Zone Enabled: you can set the Zone of DTU to enabled or disable."}},
        {"Edit11",
         {"中心控制号码：控制DTU休眠与唤醒的手机号码，该号码打给DTU后可使DTU进入休眠或唤醒。发短信"
          "控制DTU休眠或唤醒的手机号码，或发短信修改DTU参数的手机号码。建议用户一定要设置此参数，不"
          "然任何手机均能使其休眠或唤醒以及短信更改参数。",
          "Control Number: Mobile code that Control DTU sleep/wake and SMS control DTU sleep/wake "
          "or set parameters, if it is blank,any mobile can control it,So you must set this "
          "parameters for safety."}},
        {"Edit12",
         {"短信控制号码：当设为SMS Modem模式时，只接收该三个号码的短信。",
          "SMS Control Number: when device is SMS Modem work mode,only accept these three mobile "
          "number message."}},
        {"Edit13",
         {"短信控制号码：当设为SMS Modem模式时，只接收该三个号码的短信。",
          "SMS Control Number: when device is SMS Modem work mode,only receive these three mobile "
          "number message."}},
        {"Edit14",
         {"短信控制号码：当设为SMS Modem模式时，只接收该三个号码的短信。",
          "SMS Control Number: when device is SMS Modem work mode,only receive these three mobile "
          "number message."}},
        {"ComboBox3",
         {"IO自动报警：当设为启用时，会自动向服务器发送报警信号，否则不上报。",
          "IO Auto alarm: when enbaled, it can send alarm sign according IO threshold,or not "
          "send."}},
        {"ComboBox4",
         {"IOA阀值：当IO自动报警启用时，设置IOA的状态高电平为报警还是低电平为报警。",
          "IOA threshold: when IO Auto alarm enbaled, you can chose High or low level as alarm."}},
        {"ComboBox5",
         {"IOB阀值：当IO自动报警启用时，设置IOB的状态高电平为报警还是低电平为报警。",
          "IOB threshold: when IO Auto alarm enbaled, you can chose High or low level as alarm."}},
        {"Edit15",
         {"最多重连次数：当连续多少次连接不上服务器时，DTU将重启。",
          "Max Reconnect times: How many times do the DTU can not connect with server ,then it "
          "will restar."}},
        {"Edit85",
         {"DTU内部强制重启复位的周期：如果值为0时，DTU不会复位重启，如果大于0,"
          "则为DTU强制复位重启的周期，单位为秒，若需要一天强制重启一次，则值为86400",
          "Reboot Interval, if Zero means NOT reboot, if reboot one time a day, the value is "
          "86400"}},
        {"Edit86",
         {"GPRS模块串口启用或禁用，当设为0时一直启用，当>"
          "0时，是收到服务器数据后发往串口，响应用户设备输出给DTU串口的数据的有效周期，超过周期则不"
          "响应",
          "COM delay time, if Zero means DTU COM always is invalid, if over Zero,means DTU "
          "received data from server,"}},
        {"Edit16",
         {"APN：GPRS的接入点名称。在中国为：cmnet",
          "APN:Access Point Name, it depend on your country mobile company."}},
        {"Edit17",
         {"用户名：登录GPRS的账号名称。", "User Name:the account name of login the GPRS network."}},
        {"Edit18", {"密码：登录GPRS的密码。", "Password:the password of login the GPRS network."}},
        {"Edit19",
         {"主服务器IP：Corvane连接的主服务器的IP地址。",
          "Main Server IP: The Main Server IP address."}},
        {"Edit20",
         {"主服务器端口：Corvane连接的主服务器的端口。",
          "Main Server Port: The Main Server port."}},
        {"ComboBox6",
         {"网络协议：Corvane连接的主服务器的所采用的协议，有TCP与UDP两种。",
          "Network Protocol: TCP and UDP."}},
        {"ComboBox7",
         {"用户协议：Corvane采用的通讯协议，有常规，透明，兼容，浙江电力四种。",
          "User Protocol: Normal,transparent,Single,ZJDL."}},
        {"Edit21",
         {"备用服务器IP：Corvane所需连接的备用服务器的IP地址。",
          "Backup Server IP: The Backup Server IP address ."}},
        {"Edit22",
         {"备用服务器端口：Corvane所需连接的备用的服务器的端口。",
          "Backup Server IP: The Backup Server port."}},
        {"ComboBox8",
         {"波特率：Corvane的串口采用的速率。",
          "Baud rate: Baud rate of DTU,you can chose from 600bps to 115200bps."}},
        {"ComboBox9", {"数据位：Corvane的串口的数据位。", "Data bits: Data bits of the COM port."}},
        {"ComboBox10",
         {"停止位：Corvane的串口数据的停止位，一般为1位。",
          "Stop bits: Stop bits of the COM port."}},
        {"ComboBox11",
         {"校验：Corvane的串口数据的校验方式，有无校验，偶校验，奇校验，Mark,space等。",
          "Verify: you can chose None,Even,ODD,Mark,Space."}},
        {"ComboBox12",
         {"流控：串口数据传输是否带流控，有无流控，硬件流控，软件流控三种可选。",
          "Flow Control: you can chose None,Hardware,Software."}},
    };
    // Returned by reference, so a lookup never copies the table.
    return table;
}

// Kept apart from the table because each entry becomes its own log line and the two languages have
// lists of different lengths, which a one-text HelpText pair cannot hold.
const QStringList kDeviceTypeEn{
    "Device Type:Three work mode:DTU,MODEM,SMS MODEM.",
    "In general it is used as DTU(Use COMA);if be set to MODEM then only just used COMB, you can "
    "use AT commands dirver it; SMS Modem:use COMA, you can recieve and send SMS, it has two type: "
    "transparent and Protocol.",
    "COM port when switchover work mode：DTU-->Modem/SMS modem: COMA, Modem/SMS Modem-->DTU:COMB",
    "COM port when transmit or recieve data：DTU: COMA, Modem：COMB,SMS Modem:COMA"};
// Chinese counterpart; its first entry carries what the English list spreads over its first two.
const QStringList kDeviceTypeCn{
    "设备类型：有三种类型：DTU，MODEM，SMS "
    "MODEM，一般情况下用DTU（COMA串口通讯），设为MODEM后只能使用COMB，通过AT指令集来工作，SMS "
    "Modem为短信模式，设为SMS模式后，使用COMA进行通讯，用户可收发短信，分为透明模式以及协议模式，详"
    "见相关说明。",
    "工作模式切换所使用串口：DTU-->Modem/SMS modem: COMA, Modem/SMS Modem-->DTU:COMB",
    "三种模式数据通讯串口：DTU: COMA, Modem：COMB,SMS Modem:COMA"};

} // namespace

namespace FieldHelp {

// Resolves help by name, checking the Device Type box first and then the table; the result is the
// multi-line list, a single line, or an empty list.
QStringList helpLines(const QString& fieldName, const ProgramState& state)
{
    // Checked before the table, which has no ComboBox1 entry, so this is the only route to Device
    // Type help.
    if (fieldName == QLatin1String("ComboBox1"))
        return state.isChinese() ? kDeviceTypeCn : kDeviceTypeEn;
    // One hash lookup; the iterator is reused below rather than looking the name up twice.
    const auto it = helpTable().constFind(fieldName);
    if (it == helpTable().constEnd())
        return {};
    // pickCn takes the Chinese text first and the English second, and the chosen text becomes a
    // one-element list.
    return {state.pickCn(it->cn, it->en)};
}

void ShowFieldHelp(IFeedback& feedback, const QStringList& lines)
{
    // The pane is cleared even for an empty list, so a caller that wants the log left as it is
    // must not call this with no lines.
    feedback.clearLog();
    // Lines are appended in list order, so Device Type help reads in the order it is stored.
    for (const QString& line : lines)
        feedback.appendLog(line);
}

// Each filter lets through only the characters it names; for example '7' passes Digits and Phone,
// '+' passes only Phone, 'a' passes only None, and backspace passes all three.
bool accepts(KeyFilter filter, QChar typed)
{
    // Backspace is seen here as character 8, so it is let through explicitly; without it a
    // filtered field could not be edited back.
    constexpr char16_t kBackspace = 8;
    const char16_t c = typed.unicode();
    // Only ASCII digits count, so full-width digits are refused.
    const bool digit = c >= u'0' && c <= u'9';
    switch (filter) {
    case KeyFilter::None:
        return true;
    case KeyFilter::Digits:
        return digit || c == kBackspace;
    case KeyFilter::Phone:
        // Phone also takes '+' in any position, since only the single character is checked; spaces
        // and dashes are refused.
        return digit || c == u'+' || c == kBackspace;
    }
    // Reached only for a value outside the three enumerators, and that value is let through
    // unfiltered.
    return true;
}

} // namespace FieldHelp
