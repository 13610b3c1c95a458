/*
 * Reads the two optional texts only after the parsed body has proved to be an object.
 */
#include "directoryanswer.h"
#include "utils/json.h"

DirectoryAnswer DirectoryAnswer::decode(const QByteArray &body)
{
    const Json answer = JsonUtil::parse(body);
    JsonUtil::requireObject(answer, "directory answer");
    return DirectoryAnswer{JsonUtil::optionalString(answer, "name"), JsonUtil::optionalString(answer, "url")};
}
