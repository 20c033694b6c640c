#pragma once
// The click steps of the pick commands (pending.cpp), which the rows of
// pick_commands.cpp name.  Each takes its click from
// editing::main_fields().cursorx / cursory; one that needs a further click
// leaves the negative code of the next step.
#include <cstdint>

namespace editing::steps {

void delete_item();
// Flip (the arc bulges to the other side of its chord) or reverse (the
// complementary arc of the same circle).
void turn_arc(bool flip);
void change_radius();
void entity_info();
void move_profile();
void copy_entity();
void break_entity();
void trim_first();
void trim_second();
// The first end point of Join End Points and of Join with Arc.
void join_first_end();
void join_second();
void join_arc_second_end();
void join_arc_third();
void path_start();
void path_direction();
void path_finish();
void select_item(bool select);
void select_contiguous(int32_t code);
void place_cycle();
void remove_vertex();
void set_origin();
void rough_cut_pick();
void gouge_group();
void reverse_path();
void fillet_first_line();
void fillet_second_line();

}  // namespace editing::steps
