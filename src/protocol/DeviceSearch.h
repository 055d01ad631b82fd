#pragma once
// DeviceSearch: the search loop. A DTU or SMS modem accepts configuration only when it is caught
// at power-up: the tool sends a burst of ten 0xAA (DTU) or 0xBB (SMS modem) every 300 ms until a
// device answers (the reply dispatcher ends the loop), the user stops it, the port turns out
// closed, or a write fails.

#include <QObject>
#include <functional>

class IFeedback;
class IFormView;
class IPortControl;
class QTimer;
struct ProgramState;

class DeviceSearch : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTickMs = 300;
    static constexpr int kStartPauseMs = 500;

    DeviceSearch(ProgramState& state, IFormView& form, IFeedback& feedback, QTimer& loopTimer,
                 IPortControl& port, QObject* parent = nullptr);

    // The window shows the search or the stop picture on the search button.
    void setPictureHandler(std::function<void(bool stopPicture)> handler);

    [[nodiscard]] bool running() const;
    [[nodiscard]] bool starting() const { return m_starting; }

    void ToggleSearch(); // the search button and the search menu entry
    void Start();
    void Stop();
    void Tick(); // the loop timer (Timer2)

    // For the reply dispatcher and the port dialog: end the loop without the stop texts, and
    // show the idle captions and picture.
    void stopLoop();
    void showIdle();

    // The burst of the chosen work mode.
    [[nodiscard]] static QByteArray searchFrame(bool dtu);
    // "." for steps 1-5, ".." for 6-10 ... "......" for 26-30.
    [[nodiscard]] static QString dots(int step);

private:
    void finishStart();
    void setCaptions(bool searching);
    void setWorkModeChoicesEnabled(bool enabled);

    ProgramState& m_state;
    IFormView& m_form;
    IFeedback& m_feedback;
    QTimer& m_loop;
    IPortControl& m_port;
    std::function<void(bool)> m_picture;
    bool m_starting = false;
};
