// Small pieces shared by lobbyd's PostgreSQL store and its link to the other
// processes on the same database: parameters sent apart from the statement
// (text, or bytes as binary) and a result freed with its scope.
#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

struct LobbyPgParam {
  std::string value;
  bool binary = false;
};
inline LobbyPgParam LobbyPgText(std::string_view v) { return {std::string(v), false}; }
inline LobbyPgParam LobbyPgBytes(std::string_view v) { return {std::string(v), true}; }
inline LobbyPgParam LobbyPgInt(int64_t v) { return {std::to_string(v), false}; }

class LobbyPgResult {
 public:
  explicit LobbyPgResult(PGresult* r) : r_(r) {}
  ~LobbyPgResult() { PQclear(r_); }
  LobbyPgResult(const LobbyPgResult&) = delete;
  LobbyPgResult& operator=(const LobbyPgResult&) = delete;
  bool ok() const {
    auto s = PQresultStatus(r_);
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
  }
  int rows() const { return ok() ? PQntuples(r_) : 0; }
  int changed() const { return ok() ? std::atoi(PQcmdTuples(r_)) : 0; }
  std::string Text(int row, int col) const { return PQgetvalue(r_, row, col); }
  int64_t Int(int row, int col) const { return std::strtoll(PQgetvalue(r_, row, col), nullptr, 10); }
  std::string Bytes(int row, int col) const {
    size_t n = 0;
    unsigned char* p = PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(r_, row, col)), &n);
    std::string out(reinterpret_cast<char*>(p), n);
    PQfreemem(p);
    return out;
  }
  std::string sqlState() const {
    const char* s = PQresultErrorField(r_, PG_DIAG_SQLSTATE);
    return s ? s : "";
  }

 private:
  PGresult* r_;
};

// One parameterised statement on `c`.
inline PGresult* LobbyPgExec(PGconn* c, const char* sql, const std::vector<LobbyPgParam>& params) {
  std::vector<const char*> values;
  std::vector<int> lengths, formats;
  for (const LobbyPgParam& p : params) {
    values.push_back(p.value.data());
    lengths.push_back(static_cast<int>(p.value.size()));
    formats.push_back(p.binary ? 1 : 0);
  }
  return PQexecParams(c, sql, static_cast<int>(params.size()), nullptr, values.data(), lengths.data(), formats.data(), 0);
}

struct LobbyAvatarChange;
// Within a transaction open on `c`: the account's avatar changes, if it is
// still as the change found it.
bool LobbyPgChangeAvatar(PGconn* c, const LobbyAvatarChange& change);
