// The board: Shudan's goban, with each stone named for assistive technology ("D16 black",
// "黒 4-十六") and every empty point hidden from it.
import { h, Component } from 'preact';
import { Goban } from '@sabaki/shudan';

export class BoardView extends Component {
  constructor(props) {
    super(props);
    this.named = null; // the sign each vertex element was last named for
    this.ref = (element) => { this.element = element; };
  }

  componentDidMount() {
    this.nameStones();
  }

  componentDidUpdate() {
    this.nameStones();
  }

  // Coordinates are read with each stone's name; on their own they are noise.
  hideCoordinates() {
    for (const name of ['shudan-coordx', 'shudan-coordy']) {
      for (const element of this.element.getElementsByClassName(name)) element.setAttribute('aria-hidden', 'true');
    }
  }

  // Shudan draws a vertex element per point, row by row; only the points whose stone
  // changed since the last time are touched.
  nameStones() {
    const { signMap, naming } = this.props;
    const height = signMap.length;
    const width = height ? signMap[0].length : 0;
    const vertices = this.element.getElementsByClassName('shudan-vertex');
    if (this.named === null || this.named.length !== width * height || this.namedFor !== naming) {
      this.hideCoordinates();
      this.named = new Array(width * height).fill(undefined);
      this.namedFor = naming;
    }
    for (let y = 0, i = 0; y < height; y++) {
      for (let x = 0; x < width; x++, i++) {
        const sign = signMap[y][x];
        if (this.named[i] === sign) continue;
        this.named[i] = sign;
        const vertex = vertices[i];
        if (!vertex) continue;
        if (sign) {
          vertex.removeAttribute('aria-hidden');
          vertex.setAttribute('role', 'img');
          vertex.setAttribute('aria-label', naming.stone(sign, naming.point([x, y], height)));
        } else {
          vertex.removeAttribute('role');
          vertex.removeAttribute('aria-label');
          vertex.setAttribute('aria-hidden', 'true');
        }
      }
    }
  }

  render({ signMap, markerMap, vertexSize, naming, label }) {
    const height = signMap.length;
    return h('div', { class: 'kv-board', role: 'group', 'aria-label': label, ref: this.ref },
      h(Goban, {
        signMap,
        markerMap,
        vertexSize,
        showCoordinates: true,
        coordX: naming.columnLabel,
        coordY: (y) => naming.rowLabel(y, height),
        fuzzyStonePlacement: false,
        animateStonePlacement: false,
      }));
  }
}
