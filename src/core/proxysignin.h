#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

// The sign-in a proxy asks for (407), for this run only: asked of the employee once, kept in
// memory and never printed, logged or stored, and used by every request and the task board's
// browser. Only a request the employee started (a tap, SYNC NOW, a sign-in: an EmployeeAction is
// alive) may ask; after a cancel nothing asks again until the next such action, and automatic
// work never does.
class ProxySignIn : public QObject
{
    Q_OBJECT

public:
    struct Credentials
    {
        QString user;
        QString password;
    };

    // Lives as long as something the employee started; while any does, the sign-in may be asked.
    class EmployeeAction
    {
    public:
        explicit EmployeeAction(ProxySignIn &signIn);
        ~EmployeeAction();
        EmployeeAction(const EmployeeAction &) = delete;
        EmployeeAction &operator=(const EmployeeAction &) = delete;

    private:
        QPointer<ProxySignIn> m_signIn;
    };

    using QObject::QObject;

    EmployeeAction employeeAction() { return EmployeeAction(*this); }
    std::optional<Credentials> credentials() const { return m_credentials; }
    // How many answers were given so far: tells a request whether one came while it was out.
    int answerCount() const { return m_answerCount; }
    // Whether a proxy's 407 may open the question now.
    bool mayAsk() const;
    bool isAsking() const { return m_asking; }
    // Asks the employee, or waits for the question already open: true with credentials.
    // Without permission (mayAsk) it answers at once with what is known.
    QCoro::Task<bool> ask(QString proxyHost, quint16 port);
    // The proxy refused the answer: it is dropped and asked again by the next employee action.
    void forget();
    // For a request the employee started that cannot wait for the answer (the browser): opens
    // the question unless it is open or was declined; the next try uses the answer.
    void askWithoutWaiting(const QString &proxyHost, quint16 port);

    // The question's answer.
    void answer(const QString &user, const QString &password);
    void cancel();

signals:
    // Show the question: "The proxy {host}:{port} needs your network sign-in".
    void signInRequested(const QString &proxyHost, quint16 port);
    // The question was answered or cancelled.
    void finished();

private:
    std::optional<Credentials> m_credentials;
    int m_employeeActions = 0;
    int m_answerCount = 0;
    bool m_declined = false;
    bool m_asking = false;
};
