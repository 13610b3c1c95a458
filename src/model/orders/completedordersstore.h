// Replaces the completed-orders cache (tbl_order, tbl_orderproduct) with a
// downloaded answer while it is decoded: the decoder (on the thread pool)
// hands the cache rows on in chunks, and the database thread inserts them
// inside one transaction as they come. The transaction commits once the
// whole answer has been read; an answer that is no JSON list (wherever the
// fault lies) rolls it back, and the cache stays as it was.
#pragma once
#include "completedorders.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <exception>

namespace CompletedOrdersStore {

struct Replaced
{
    // As decoded (isArray false: the cache was kept); its batches are empty,
    // their rows went to the cache.
    CompletedOrders::Download download;
    // Why the cache could not be written (it is then as it was); the
    // orders are decoded all the same.
    std::exception_ptr storeFailure;
};

QCoro::Task<Replaced> replace(QByteArray body);

} // namespace CompletedOrdersStore
