// Helper threads working on blocks handed round a ring of slots, one slot
// per helper: the main thread fills slot b % n with block b, a helper
// works on it, and the main thread collects the slots in block order,
// waiting for a slot before it fills it again. Memory stays at n slots
// whatever the number of blocks. Built with WV_NO_THREADS (the page), a
// block is worked on at once on the calling thread, with the same result.
//
// Slot is the block with the room for its result; work(Slot&) runs on a
// helper, collect(Slot&) on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#ifndef WV_NO_THREADS
#include <thread>

#include "dxf2wire/lines/helper_count.h"
#include "dxf2wire/lines/slot_handshake.h"
#endif

namespace wv {

template <class Slot>
class HelperRing {
 public:
  using Work = std::function<void(Slot&)>;
  using Collect = std::function<void(Slot&)>;

  // At most max_helpers threads, fewer on fewer processors (helper_count).
  HelperRing(unsigned max_helpers, Work work, Collect collect);
  ~HelperRing();
  HelperRing(const HelperRing&) = delete;
  HelperRing& operator=(const HelperRing&) = delete;

  // The slot the next block goes into; the block it held before is
  // collected first.
  Slot& next_slot();
  // Hand the slot next_slot() gave to its helper.
  void hand_out();
  // Collect the blocks still out, in order.
  void collect_all();

 private:
  struct Place {
#ifndef WV_NO_THREADS
    SlotHandshake handshake;
#endif
    Slot slot;
    bool out = false;  // handed out and not yet collected
  };
  void collect(Place& place);

  Work work_;
  Collect collect_;
  std::vector<std::unique_ptr<Place> > places_;
  std::size_t next_ = 0;  // the block number of the next slot
#ifndef WV_NO_THREADS
  std::vector<std::thread> threads_;
#endif
};

#ifdef WV_NO_THREADS

template <class Slot>
HelperRing<Slot>::HelperRing(unsigned, Work work, Collect collect)
    : work_(std::move(work)), collect_(std::move(collect)) {
  places_.push_back(std::make_unique<Place>());
}

template <class Slot>
HelperRing<Slot>::~HelperRing() = default;

template <class Slot>
void HelperRing<Slot>::hand_out() {
  Place& place = *places_[0];
  work_(place.slot);
  place.out = true;
}

template <class Slot>
void HelperRing<Slot>::collect(Place& place) {
  place.out = false;
  collect_(place.slot);
}

#else

template <class Slot>
HelperRing<Slot>::HelperRing(unsigned max_helpers, Work work, Collect collect)
    : work_(std::move(work)), collect_(std::move(collect)) {
  const unsigned helpers = helper_count(max_helpers);
  for (unsigned i = 0; i < helpers; ++i) {
    places_.push_back(std::make_unique<Place>());
  }
  for (auto& place : places_) {
    threads_.emplace_back([this, &place = *place] {
      while (place.handshake.wait_for(SlotHandshake::State::FILLED,
                                      SlotHandshake::State::STOP) ==
             SlotHandshake::State::FILLED) {
        work_(place.slot);
        place.handshake.set(SlotHandshake::State::DONE);
      }
    });
  }
}

template <class Slot>
HelperRing<Slot>::~HelperRing() {
  // A slot still out is finished first: its helper then sees STOP.
  for (auto& place : places_) {
    if (place->out) {
      place->handshake.wait_for(SlotHandshake::State::DONE,
                                SlotHandshake::State::DONE);
    }
    place->handshake.set(SlotHandshake::State::STOP);
  }
  for (auto& thread : threads_) thread.join();
}

template <class Slot>
void HelperRing<Slot>::hand_out() {
  Place& place = *places_[next_ % places_.size()];
  place.out = true;
  place.handshake.set(SlotHandshake::State::FILLED);
  ++next_;
}

template <class Slot>
void HelperRing<Slot>::collect(Place& place) {
  place.handshake.wait_for(SlotHandshake::State::DONE,
                           SlotHandshake::State::DONE);
  place.out = false;
  collect_(place.slot);
  place.handshake.set(SlotHandshake::State::FREE);
}

#endif

template <class Slot>
Slot& HelperRing<Slot>::next_slot() {
  Place& place = *places_[next_ % places_.size()];
  if (place.out) collect(place);
  return place.slot;
}

template <class Slot>
void HelperRing<Slot>::collect_all() {
  for (std::size_t i = 0; i < places_.size(); ++i) {
    Place& place = *places_[(next_ + i) % places_.size()];
    if (place.out) collect(place);
  }
}

}  // namespace wv
