/*
 * Runs jobs in the event loop of one thread, through a worker object living there, and closes the
 * connection before that thread ends.
 */
#include "dbthread.h"

DbThread &DbThread::instance()
{
    static DbThread thread;
    return thread;
}

DbThread::DbThread()
    : m_thread(std::make_unique<QThread>())
{
    m_thread->setObjectName(QStringLiteral("database"));
    m_worker = new QObject;
    m_worker->moveToThread(m_thread.get());
    QObject::connect(m_thread.get(), &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
}

DbThread::~DbThread()
{
    runBlocking([](SqlConnection &connection) { connection.close(); });
    m_thread->quit();
    m_thread->wait();
}

void DbThread::post(Job job)
{
    QMetaObject::invokeMethod(
        m_worker, [this, job = std::move(job)] { job(m_connection); }, Qt::QueuedConnection);
}

void DbThread::runBlocking(Job job)
{
    // Must not be called on the database thread itself: it would wait for itself forever.
    QMetaObject::invokeMethod(
        m_worker, [this, &job] { job(m_connection); }, Qt::BlockingQueuedConnection);
}

QObject *threadContext()
{
    // A QObject belongs to the thread that creates it, hence one per thread.
    thread_local QObject *context = new QObject;
    return context;
}
