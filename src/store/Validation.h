#pragma once
// Validation: the checks a set runs over the fields before anything is built. A check walks its
// fields in order and stops at the first that is empty, has no choice or is out of range: it
// moves the focus there, shows one message in the current language and returns false.
//
// A numeric field whose text is no decimal integer ends the check by throwing OperationError
// "'<text>' is not a valid integer value"; the handler that ran the set shows it.

class IFormView;
class IPrompter;
struct ProgramState;

namespace Validation {

[[nodiscard]] bool CheckLocalParams(IFormView& form, IPrompter& prompter,
                                    const ProgramState& state);
[[nodiscard]] bool CheckApnServerParams(IFormView& form, IPrompter& prompter,
                                        const ProgramState& state);
[[nodiscard]] bool CheckComParams(IFormView& form, IPrompter& prompter, const ProgramState& state);
[[nodiscard]] bool CheckSourceNumberOutput(IFormView& form, IPrompter& prompter,
                                           const ProgramState& state);
[[nodiscard]] bool CheckIoAlarmDataTypes(IFormView& form, IPrompter& prompter,
                                         const ProgramState& state);

} // namespace Validation
