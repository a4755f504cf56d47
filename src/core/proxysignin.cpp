/*
 * Tracks one open proxy sign-in question. EmployeeAction counts live employee actions, and mayAsk
 * gates the question. ask or askWithoutWaiting opens it with signInRequested, and answer or cancel
 * closes it with finished, which wakes every waiting ask.
 */
#include "core/proxysignin.h"

#include <QCoroSignal>
#include <QMetaMethod>

ProxySignIn::EmployeeAction::EmployeeAction(ProxySignIn &signIn) : m_signIn(&signIn)
{
    ++signIn.m_employeeActions;
    // The employee asks again: a cancel before this no longer holds.
    signIn.m_declined = false;
}

ProxySignIn::EmployeeAction::~EmployeeAction()
{
    if (m_signIn)
        --m_signIn->m_employeeActions;
}

bool ProxySignIn::mayAsk() const
{
    // Nobody to show the question (no window): nothing would ever answer it.
    return m_employeeActions > 0 && !m_declined &&
           isSignalConnected(QMetaMethod::fromSignal(&ProxySignIn::signInRequested));
}

QCoro::Task<bool> ProxySignIn::ask(QString proxyHost, quint16 port)
{
    if (!m_asking) {
        if (!mayAsk())
            co_return m_credentials.has_value();
        m_asking = true;
        emit signInRequested(proxyHost, port);
        // A slot connected directly may answer inside the emit; waiting then would miss the
        // finished already sent.
        if (!m_asking) // answered on the spot
            co_return m_credentials.has_value();
    }
    // The object may be destroyed while waiting; a null self then counts as no credentials.
    QPointer<ProxySignIn> self(this);
    co_await qCoro(this, &ProxySignIn::finished);
    co_return self && self->m_credentials.has_value();
}

void ProxySignIn::askWithoutWaiting(const QString &proxyHost, quint16 port)
{
    // Constructed first, this counts as an employee action and clears an earlier cancel, so mayAsk
    // then depends on the connected slot.
    const EmployeeAction employee(*this);
    if (m_asking || !mayAsk())
        return;
    m_asking = true;
    emit signInRequested(proxyHost, port);
}

void ProxySignIn::forget()
{
    m_credentials.reset();
}

void ProxySignIn::answer(const QString &user, const QString &password)
{
    m_credentials = Credentials{user, password};
    ++m_answerCount;
    m_declined = false;
    m_asking = false;
    emit finished();
}

void ProxySignIn::cancel()
{
    m_declined = true;
    m_asking = false;
    emit finished();
}
