#pragma once
// DeviceSearch: the search loop. A DTU or SMS modem accepts configuration only when it is caught
// at power-up: the tool sends a burst of ten 0xAA (DTU) or 0xBB (SMS modem) every 300 ms until a
// device answers (the reply dispatcher ends the loop), the user stops it, the port turns out
// closed, or a write fails.

#include <QObject>

class IFeedback;
class IFormView;
class QTimer;
class SerialPortSession;
struct ProgramState;

class DeviceSearch : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTickMs = 300;
    static constexpr int kStartPauseMs = 500;

    // The search ends when the serial port closes or fails to open.
    DeviceSearch(ProgramState& state, IFormView& form, IFeedback& feedback, QTimer& loopTimer,
                 SerialPortSession& port, QObject* parent = nullptr);

    [[nodiscard]] bool running() const;
    [[nodiscard]] bool starting() const { return m_starting; }

    void ToggleSearch(); // the search button and the search menu entry
    void Start();
    void Stop();
    void Tick(); // the loop timer (Timer2)

    // For the reply dispatcher: end the loop without the stop texts, and show the idle captions
    // and picture.
    void stopLoop();
    void showIdle();
    // The button's and the menu entry's captions for the search's state, in the current language.
    void showCaptions();

    // The burst of the chosen work mode.
    [[nodiscard]] static QByteArray searchFrame(bool dtu);
    // "." for steps 1-5, ".." for 6-10 ... "......" for 26-30.
    [[nodiscard]] static QString dots(int step);

    // The dispatcher: the device answered the search with its versions.
    void answered(const QString& hardware, const QString& software)
    {
        Q_EMIT found(hardware, software);
    }

Q_SIGNALS:
    // A device answered the search (its versions as the box shows them).
    void found(const QString& hardware, const QString& software);
    // The search button shows the stop picture while a search runs, the search picture otherwise.
    void pictureChanged(bool stopPicture);

private:
    void finishStart();
    void portFailedToOpen();
    void setCaptions(bool searching);
    void setWorkModeChoicesEnabled(bool enabled);

    ProgramState& m_state;
    IFormView& m_form;
    IFeedback& m_feedback;
    QTimer& m_loop;
    SerialPortSession& m_port;
    bool m_starting = false;
};
