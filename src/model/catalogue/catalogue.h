// The catalogue downloads shared by ProductsModel and GroupsModel: the
// authorised GET of an outlet's list; its answer is decoded by the pure
// functions of cataloguedecode.h.
#pragma once
#include "cataloguedecode.h"
#include "networking/httpclient.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

namespace Catalogue {

// GET Url::api + "url" + the route's path + outlet, with the authorisation
// header ("token" is read first, then "url"). Throws HttpError for a failure.
QCoro::Task<HttpResponse> download(QString route, QString outlet);

} // namespace Catalogue
