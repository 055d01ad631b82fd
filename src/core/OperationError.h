#pragma once
// OperationError: an error that ends the running operation and is shown in an error box by the
// handler that started it ("'%s' is not a valid integer value", "Unable to write to %s").

#include <QString>
#include <exception>

class OperationError : public std::exception
{
public:
    explicit OperationError(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    {}

    [[nodiscard]] const QString& message() const { return m_message; }
    [[nodiscard]] const char* what() const noexcept override { return m_utf8.constData(); }

    [[nodiscard]] static OperationError notAnInteger(const QString& text)
    {
        return OperationError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
    // The system's reason, when there is one, stands on a line of its own.
    [[nodiscard]] static OperationError unableToWrite(const QString& fileName,
                                                      const QString& reason = {})
    {
        QString message = QStringLiteral("Unable to write to %1").arg(fileName);
        if (!reason.isEmpty())
            message += QStringLiteral("\r\n") + reason;
        return OperationError(message);
    }

private:
    QString m_message;
    QByteArray m_utf8;
};
