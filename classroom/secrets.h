// Passwords, PINs and tokens through libsodium: argon2id hashes, random
// tokens, and the hashes under which tokens are stored (a stolen database
// holds no usable token).
#pragma once

#include <string>

namespace wv::cls {

// Must be called once before anything else here.
void init_secrets();
// The teacher's password: argon2id at libsodium's interactive limits.
std::string hash_password(const std::string& password);
// A student's PIN: argon2id at the smallest limits (a class joins at once;
// four digits are no secret against a stolen database anyway).
std::string hash_pin(const std::string& pin);
bool verify_hash(const std::string& hash, const std::string& secret);
// 32 random bytes as 64 hex digits.
std::string random_token();
std::string token_hash(const std::string& token);

}  // namespace wv::cls
