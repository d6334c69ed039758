// The faces of the solid a wireframe stands for. Every plane spanned by two
// edges at a vertex, the edges lying in it and the loops of that planar
// graph (the smallest regions, the loops inside a region its holes) are the
// candidates; the faces are the candidates that make a closed solid, every
// edge bordering exactly two of them. Where no such choice exists, or more
// than one, the edges concerned stay undecided: they get no faces.
#pragma once

#include <vector>

#include "solid/wire_graph.h"

namespace wv {

struct SolidFace {
  // Vertex ids; loops[0] the outer loop, the others holes.
  std::vector<std::vector<int>> loops;
  std::vector<int> edges;  // the edges bordering it
  Vec3 normal;             // unit; the plane is dot(normal, p) == offset
  double offset = 0;
  // The normal points out of the solid (the loops run counter-clockwise
  // about it); false where the faces of a piece cannot be oriented.
  bool outward = false;
};

struct SolidFaces {
  WireGraph graph;
  std::vector<SolidFace> faces;
  std::vector<int> faces_of_edge;  // per edge of the graph: how many
  std::vector<int> undecided;      // edges of the wireframe without faces
  bool closed = false;             // every edge of the wireframe has two

  // Edges of the wireframe (not the unseen joining edges) bordering n faces.
  int edges_with(int n) const;
  // The segments (0-based, ascending) with an undecided part.
  std::vector<int> undecided_segments() const;
};

SolidFaces find_faces(const std::vector<Seg3>& segments);

}  // namespace wv
