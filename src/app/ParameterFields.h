#pragma once
// ParameterFields: the routines that empty the parameter fields of the main window, at start and
// before a read, so that a field the device's reply does not mention stays empty.

class IFormView;

namespace ParameterFields {

// Every parameter text and choice of the DTU pages, except the reboot interval, the serial-port
// enable delay, the device-name panel, the check boxes, the timed-switch page and the SMS modem
// pages.
void ClearAllParameterFields(IFormView& form);
// The sixteen backup numbers of the DTU's SMS Parameters page and its source-number output.
void ClearBackupNumberFields(IFormView& form);
// The eight IO alarm data types and the eight messages of the same page.
void ClearIoAlarmMessageFields(IFormView& form);

} // namespace ParameterFields
