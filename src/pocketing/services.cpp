/*
 * Adapts toolpath's virtual service calls to pocketing's free functions, through one stateless
 * object that install_services registers by address.
 */
#include "pocketing/services.h"

#include "pocketing/gouge.h"
#include "pocketing/linking.h"
#include "pocketing/spiral.h"
#include "toolpath/pocketing_services.h"

namespace pocketing {

namespace {

class Services : public toolpath::PocketingServices {
 public:
  void gouge_check(int16_t N, const std::string& Kind) override { Tesk37_A::gouge_check(N, Kind); }
  void LinkPathGaps(int16_t first, int16_t last, const toolpath::ProfileLinks& profile) override {
    pocketing::link_profile_gaps(first, last, pocketing::ProfileGapLinks(profile));
  }
  void rough_cut_pocket(int16_t N) override { frmMain::rough_cut_pocket(N); }
};

}  // namespace

void install_services() {
  // Static so that the address handed over stays valid after this returns; a repeated call passes
  // the same object.
  static Services services;
  toolpath::set_pocketing(&services);
}

}  // namespace pocketing
