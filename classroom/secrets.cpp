/*
 * Hashes and checks secrets in two ways. Passwords and PINs get a salted, deliberately slow hash
 * that differs on each call, so it can only be checked with verify_hash; tokens get a plain fast
 * hash that is the same each time, so it can serve as a lookup key.
 */
#include "classroom/secrets.h"

#include <sodium.h>

#include <stdexcept>

namespace wv::cls {
namespace {

constexpr std::size_t TOKEN_BYTES = 32;

std::string hash_with(const std::string& secret, unsigned long long ops,
                      std::size_t mem) {
  // The result is a NUL-terminated text that holds the salt and the limits along with the hash,
  // which is why verify_hash needs neither.
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, secret.data(), secret.size(), ops, mem,
                            crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw std::runtime_error("out of memory for the password hash");
  return out;
}

std::string hex(const unsigned char* bytes, std::size_t n) {
  // sodium_bin2hex also writes a closing NUL: 32 bytes need room for 65 characters, and the last
  // is dropped again.
  std::string out(2 * n + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), bytes, n);
  out.pop_back();
  return out;
}

}  // namespace

void init_secrets() {
  // A repeated call returns 1, not an error; only a negative result is a failure.
  if (sodium_init() < 0) throw std::runtime_error("libsodium failed to start");
}

std::string hash_password(const std::string& password) {
  return hash_with(password, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                   crypto_pwhash_MEMLIMIT_INTERACTIVE);
}

std::string hash_pin(const std::string& pin) {
  return hash_with(pin, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
}

bool verify_hash(const std::string& hash, const std::string& secret) {
  if (hash.empty()) return false;
  return crypto_pwhash_str_verify(hash.c_str(), secret.data(), secret.size()) ==
         0;
}

std::string random_token() {
  unsigned char bytes[TOKEN_BYTES];
  randombytes_buf(bytes, sizeof bytes);
  return hex(bytes, sizeof bytes);
}

// Hashes the token's hex text as given, not the bytes it stands for, so the same digits in upper
// case would give another hash.
std::string token_hash(const std::string& token) {
  unsigned char out[crypto_generichash_BYTES];
  crypto_generichash(out, sizeof out,
                     reinterpret_cast<const unsigned char*>(token.data()),
                     token.size(), nullptr, 0);
  return hex(out, sizeof out);
}

}  // namespace wv::cls
