// The frequency-response plot as SVG, laid out as the design command's --plot image: magnitude
// above, phase below, one logarithmic frequency axis; the standard and the ideal curves, the
// Monte Carlo envelope where there is one, the corners' envelope, the fLow and fHigh markers, the
// -3 dB line with its edges, a legend. The curves and every text with a number in it come from
// the command; the axes' ranges, the legend's place and the plot's words (the axes' labels, the
// legend's entries) from the core's plot layout.

(() => {
// The size of the --plot image, which the download keeps; the page lays the plot out for the
// width it has, its texts at their own sizes, between NARROWEST and it.
const WIDTH = 960;
const HEIGHT = 760;
const NARROWEST = 300;
const GAP = 26;
const MAGNITUDE_SHARE = 0.58;

// The margins and the height for a width: the --plot image's at its width; narrower, less room
// for the axes' labels and a height that keeps the panels readable.
const layoutWidth = (width) => Math.round(Math.min(Math.max(width, NARROWEST), WIDTH));

function margins(width) {
  const w = layoutWidth(width);
  if (w === WIDTH) return { w, h: HEIGHT, left: 78, right: 28, bottom: 58, axisLabel: 56 };
  const narrow = w < 600;
  return { w, h: Math.round(Math.max(480, Math.min(HEIGHT, w * 0.8))), left: narrow ? 60 : 78,
    right: narrow ? 12 : 28, bottom: 58, axisLabel: narrow ? 46 : 56 };
}

const rgb = (r, g, b, a = 1) =>
  a === 1 ? `rgb(${Math.round(r * 255)},${Math.round(g * 255)},${Math.round(b * 255)})`
    : `rgba(${Math.round(r * 255)},${Math.round(g * 255)},${Math.round(b * 255)},${a})`;
const INK = rgb(0.10, 0.10, 0.12);
const MUTED = rgb(0.35, 0.35, 0.40);
const MAJOR_GRID = rgb(0.78, 0.79, 0.82);
const MINOR_GRID = rgb(0.90, 0.91, 0.93);
const STANDARD = rgb(0.09, 0.30, 0.62);
const IDEAL = rgb(0.85, 0.42, 0.08);
const SPREAD = rgb(0.20, 0.45, 0.85, 0.30);
const MARKER = rgb(0.16, 0.50, 0.22);
const MINUS_3 = rgb(0.78, 0.16, 0.14);
const CORNERS = rgb(0.42, 0.20, 0.55, 0.85);
const FONT = 'DejaVu Sans, Verdana, Arial, sans-serif';

// The width of a text in the plot's font, measured once. An OffscreenCanvas measures without the
// page's style, which a canvas of the page would bring up to date first after every change.
let measurer = null;
const widths = new Map();
function textWidth(text, size, bold) {
  const font = `${bold ? 'bold ' : ''}${size}px ${FONT}`;
  const key = `${font}\n${text}`;
  let width = widths.get(key);
  if (width === undefined) {
    measurer ||= (typeof OffscreenCanvas === 'function' ? new OffscreenCanvas(1, 1)
      : document.createElement('canvas')).getContext('2d');
    if (measurer.font !== font) measurer.font = font;
    width = measurer.measureText(text).width;
    if (widths.size > 1000) widths.clear();
    widths.set(key, width);
  }
  return width;
}

function escaped(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

// A text broken at its blanks into lines no wider than `room`.
function wrapped(content, size, bold, room) {
  const lines = [];
  let line = '';
  for (const word of content.split(' ')) {
    const next = line === '' ? word : `${line} ${word}`;
    if (line !== '' && textWidth(next, size, bold) > room) {
      lines.push(line);
      line = word;
    } else {
      line = next;
    }
  }
  lines.push(line);
  return lines;
}

// Coordinates to a tenth of a unit of the 960 x 760 view: more would only lengthen the text.
const n = (v) => String(Math.round(v * 10) / 10);

// The height of a capital, by which texts are placed on a line's middle or below it.
const capital = (size) => size * 0.72 * 0.93;

// Text placed by its anchor: horizontally its start, middle or end at x; vertically its
// baseline at y ('start'), the middle of its capitals at y ('middle'), or their top ('end').
function text(content, x, y, { size = 11.5, bold = false, fill = INK, h = 'start', v = 'start',
  rotate = null } = {}) {
  const anchor = { start: 'start', middle: 'middle', end: 'end' }[h];
  const dy = v === 'middle' ? capital(size) / 2 : v === 'end' ? capital(size) : 0;
  const transform = rotate === null ? '' : ` transform="rotate(${rotate} ${n(x)} ${n(y)})"`;
  return `<text x="${n(x)}" y="${n(y + dy)}" font-size="${size}"${bold ? ' font-weight="bold"' : ''}` +
    ` fill="${fill}" text-anchor="${anchor}"${transform}>${escaped(content)}</text>`;
}

// Text on a patch of the page's white, so grid and marker lines do not run through it.
// Each label's patch is kept in `placed`, which the legend keeps clear of.
let placed = [];
function label(content, x, y, options) {
  const { size = 11.5, bold = false, h = 'start', v = 'start' } = options;
  const width = textWidth(content, size, bold);
  const left = h === 'middle' ? x - width / 2 : h === 'end' ? x - width : x;
  const baseline = y + (v === 'middle' ? capital(size) / 2 : v === 'end' ? capital(size) : 0);
  placed.push({ x: left - 3, y: baseline - capital(size) - 3, w: width + 6,
    h: capital(size) + 6 });
  return `<rect x="${n(left - 3)}" y="${n(baseline - capital(size) - 3)}" width="${n(width + 6)}"` +
    ` height="${n(capital(size) + 6)}" fill="rgba(255,255,255,0.9)"/>` + text(content, x, y, options);
}

class Panel {
  constructor(x, y, w, h, logFrom, logTo) {
    Object.assign(this, { x, y, w, h, logFrom, logTo, valueFrom: 0, valueTo: 0 });
  }

  X(hz) {
    return this.x + (Math.log10(hz) - this.logFrom) / (this.logTo - this.logFrom) * this.w;
  }

  Y(v) {
    return this.y + (this.valueTo - v) / (this.valueTo - this.valueFrom) * this.h;
  }

  // Within a margin of the panel, so a curve that runs off it keeps its slope.
  clampedY(v) {
    return Math.min(Math.max(this.Y(v), this.y - 1e4), this.y + this.h + 1e4);
  }
}

function grid(p, step, frequencyLabels, valueLabel, unitSuffix, decadeTexts, axisLabel,
  tickText) {
  const out = [];
  let minor = '';
  for (let decade = p.logFrom; decade < p.logTo; ++decade) {
    for (let m = 2; m <= 9; ++m) {
      const x = n(p.X(m * 10 ** decade));
      minor += `M${x} ${n(p.y)}V${n(p.y + p.h)}`;
    }
  }
  out.push(`<path d="${minor}" stroke="${MINOR_GRID}" stroke-width="0.6" fill="none"/>`);
  let major = '';
  for (let decade = p.logFrom; decade <= p.logTo; ++decade) {
    const x = n(p.X(10 ** decade));
    major += `M${x} ${n(p.y)}V${n(p.y + p.h)}`;
  }
  for (let v = p.valueFrom; v <= p.valueTo + 1e-9; v += step) {
    major += `M${n(p.x)} ${n(p.Y(v))}H${n(p.x + p.w)}`;
  }
  out.push(`<path d="${major}" stroke="${MAJOR_GRID}" stroke-width="0.9" fill="none"/>`);
  for (let v = p.valueFrom; v <= p.valueTo + 1e-9; v += step) {
    out.push(text(tickText(v) + unitSuffix, p.x - 7, p.Y(v), { h: 'end', v: 'middle' }));
  }
  if (frequencyLabels) {
    // Every decade labelled where the labels fit side by side; else every second, third...
    const decade = p.X(10 ** (p.logFrom + 1)) - p.X(10 ** p.logFrom);
    const widest = Math.max(...decadeTexts.map((t) => textWidth(t, 11.5)));
    const every = Math.max(1, Math.ceil((widest + 10) / decade));
    for (let d = p.logFrom; d <= p.logTo; d += every) {
      // The last label ends at the plot's right edge rather than run past it.
      const content = decadeTexts[d - p.logFrom] ?? '';
      const x = p.X(10 ** d);
      const past = x + textWidth(content, 11.5) / 2 > p.x + p.w + p.right;
      out.push(text(content, past ? p.x + p.w + p.right : x, p.y + p.h + 8,
        { h: past ? 'end' : 'middle', v: 'end' }));
    }
  }
  out.push(text(valueLabel, p.x - axisLabel, p.y + p.h / 2,
    { size: 12.5, h: 'middle', v: 'middle', rotate: -90 }));
  return out.join('');
}

// A curve as path data in tenths of the view's units (drawn in a group scaled by 0.1: whole
// numbers are short texts, which the browser reads fast): its first point, then each next one
// relative to the one before. `lineTo` continues an open path.
function curvePath(p, hz, values, lineTo = false, from = 0, to = hz.length, step = 1) {
  let d = '';
  let x = 0;
  let y = 0;
  for (let i = from; i !== to; i += step) {
    const nx = Math.round(p.X(hz[i]) * 10);
    const ny = Math.round(p.clampedY(values[i]) * 10);
    if (i === from) {
      d += `${lineTo ? 'L' : 'M'}${nx} ${ny}l`;
    } else {
      const dx = nx - x;
      const dy = ny - y;
      // A space between numbers, but none before a minus sign or after the command.
      const pair = dy < 0 ? `${dx}${dy}` : `${dx} ${dy}`;
      d += d.endsWith('l') || dx < 0 ? pair : ` ${pair}`;
    }
    x = nx;
    y = ny;
  }
  return d;
}

// Whether the command drew the corners' envelope (the lowest and highest response over every
// combination of the parts' tolerance ends).
const hasCorners = (d) => d.cornerLowDb.length > 0 && Number.isFinite(d.cornerLowDb[0]);

// The path data of a panel's curves: the Monte Carlo envelope (empty where there is none), the
// corners' envelope (its two lines), the standard and the ideal curve.
function curves(p, d, ideal, standard, low, high, cornerLow, cornerHigh) {
  const envelope = d.spreadRuns > 0
    ? `${curvePath(p, d.hz, high)}${curvePath(p, d.hz, low, true, d.hz.length - 1, -1, -1)}Z`
    : '';
  const corners = hasCorners(d)
    ? `${curvePath(p, d.hz, cornerLow)}${curvePath(p, d.hz, cornerHigh)}` : '';
  return { envelope, corners, standard: curvePath(p, d.hz, standard),
    ideal: curvePath(p, d.hz, ideal) };
}

// Each curve's look, in the tenths its group is drawn in. The ideal curve, dashed, goes over the
// standard one: where they coincide both still show.
const CURVE_STYLES = {
  envelope: `fill="${SPREAD}"`,
  corners: `stroke="${CORNERS}" stroke-width="13" stroke-dasharray="15 25" fill="none"`,
  standard: `stroke="${STANDARD}" stroke-width="24" stroke-linejoin="round" fill="none"`,
  ideal: `stroke="${IDEAL}" stroke-width="16" stroke-dasharray="70 50" stroke-linejoin="round"` +
    ' fill="none"',
};
const CURVE_KINDS = ['envelope', 'corners', 'standard', 'ideal'];
const PANELS = ['magnitude', 'phase'];

function frequencyMarker(top, bottom, hz, content, left, name) {
  const x = top.X(hz);
  if (x < top.x || x > top.x + top.w) return '';
  return `<path class="marker ${name}" d="M${n(x)} ${n(top.y)}V${n(top.y + top.h)}M${n(x)}` +
    ` ${n(bottom.y)}V${n(bottom.y + bottom.h)}" stroke="${MARKER}" stroke-width="1.3"` +
    ' stroke-dasharray="5 3" fill="none"/>' + markerLabel(top, x, content, left);
}

// A marker's label: at the panel's top on its own side where it fits (as --plot has it); else on
// the other side, between the markers, where the pass band runs along the panel's top: at the
// panel's foot, a line higher where a label already stands there.
function markerLabel(top, x, content, left) {
  const size = 12;
  const width = textWidth(content, size, true);
  const fits = (onLeft) => (onLeft ? x - 6 - width >= top.x : x + 6 + width <= top.x + top.w);
  const foot = top.y + top.h - 8;
  const places = [];
  if (fits(left)) places.push({ onLeft: left, baseline: top.y + 8 + capital(size) });
  for (const onLeft of [!left, left]) {
    if (!fits(onLeft)) continue;
    for (const line of [0, 1, 2]) places.push({ onLeft, baseline: foot - 18 * line });
  }
  if (places.length === 0) places.push({ onLeft: left, baseline: top.y + 8 + capital(size) });
  const clear = (p) => {
    const from = p.onLeft ? x - 6 - width : x + 6;
    const patch = { x: from - 3, y: p.baseline - capital(size) - 3, w: width + 6,
      h: capital(size) + 6 };
    return placed.every((b) => patch.x + patch.w <= b.x || b.x + b.w <= patch.x ||
      patch.y + patch.h <= b.y || b.y + b.h <= patch.y);
  };
  const p = places.find(clear) ?? places[0];
  return label(content, p.onLeft ? x - 6 : x + 6, p.baseline,
    { size, bold: true, fill: MARKER, h: p.onLeft ? 'end' : 'start', v: 'start' });
}

// `level`: where the core puts the line, in dB.
function minusThreeDb(p, d, level) {
  const y = p.Y(level);
  const out = [`<path class="minus-3-db" d="M${n(p.x)} ${n(y)}H${n(p.x + p.w)}"` +
    ` stroke="${MINUS_3}" stroke-width="1.3" stroke-dasharray="2 3" fill="none"/>`];
  out.push(label('\u22123 dB', p.x + p.w - 6, y - 6,
    { bold: true, fill: MINUS_3, h: 'end', v: 'start' }));
  // Each edge's frequency below the line, on the side away from the curve: right of the lower
  // edge, left of the upper one; outside both where the edges stand too close for the two texts.
  let inside = true;
  if (d.fLower3dB !== null && d.fUpper3dB !== null) {
    inside = p.X(d.fUpper3dB) - p.X(d.fLower3dB) >
      textWidth(d.lowerEdgeText, 11.5) + textWidth(d.upperEdgeText, 11.5) + 30;
  }
  for (const [edge, content, right, name] of [[d.fLower3dB, d.lowerEdgeText, inside, 'lower'],
    [d.fUpper3dB, d.upperEdgeText, !inside, 'upper']]) {
    if (edge === null) continue;
    const x = p.X(edge);
    if (x < p.x || x > p.x + p.w) continue;
    out.push(`<circle class="edge ${name}" cx="${n(x)}" cy="${n(y)}" r="3.6" fill="${MINUS_3}"/>`);
    out.push(label(content, right ? x + 7 : x - 7, y + 8,
      { fill: MINUS_3, h: right ? 'start' : 'end', v: 'end' }));
  }
  return out.join('');
}

// The legend's entries ([words, swatch], the core's: see plotLayout's words), each broken into
// lines no wider than `room`, and its size.
const LEGEND_ROW = 18;
const LEGEND_SWATCH = 30;
const LEGEND_PAD = 9;
const LEGEND_TEXT_AT = LEGEND_PAD + LEGEND_SWATCH + 8;
function legendRows(entries, room = Infinity) {
  return entries.map(([content, kind]) => ({ lines: wrapped(content, 11.5, false, room), kind }));
}
function legendSize(rows) {
  const width = Math.max(...rows.flatMap(({ lines }) => lines.map((t) => textWidth(t, 11.5))));
  const lines = rows.reduce((total, { lines: l }) => total + l.length, 0);
  return { w: LEGEND_TEXT_AT + width + LEGEND_PAD, h: LEGEND_PAD * 2 + LEGEND_ROW * lines - 4 };
}

// The legend of `rows` (see legendRows) at `place`; else at the middle of the magnitude panel's
// bottom or, given `below`, centred on that line under the plot and kept within the plot's
// `width`. Each swatch's number is the core's LegendSwatch.
function legend(p, rows, below = null, place = null, width = WIDTH) {
  const row = LEGEND_ROW;
  const swatch = LEGEND_SWATCH;
  const pad = LEGEND_PAD;
  const { w: boxW, h: boxH } = legendSize(rows);
  const centred = p.x + (p.w - boxW) / 2;
  const bx = place ? place.x
    : below === null ? centred : Math.max(12, Math.min(centred, width - 12 - boxW));
  const by = place ? place.y : below ?? p.y + p.h - boxH - 10;
  const out = [`<g class="legend"><rect x="${n(bx)}" y="${n(by)}" width="${n(boxW)}"` +
    ` height="${n(boxH)}" fill="rgba(255,255,255,0.92)" stroke="${MAJOR_GRID}"` +
    ' stroke-width="0.9"/>'];
  let at = 0; // the line the next entry begins on
  rows.forEach(({ lines, kind }) => {
    const cy = by + pad + row * at + 6;
    at += lines.length;
    const sx = bx + pad;
    const line = (colour, width2, dash) => `<path d="M${n(sx)} ${n(cy)}H${n(sx + swatch)}"` +
      ` stroke="${colour}" stroke-width="${width2}"${dash ? ` stroke-dasharray="${dash}"` : ''}/>`;
    if (kind === 0) out.push(line(STANDARD, 2.4));
    if (kind === 1) out.push(line(IDEAL, 1.6, '7 5'));
    if (kind === 2) {
      out.push(`<rect x="${n(sx)}" y="${n(cy - 5)}" width="${swatch}" height="10" fill="${SPREAD}"/>`);
    }
    if (kind === 3) {
      out.push(`<path d="M${n(sx + swatch / 2)} ${n(cy - 6)}V${n(cy + 6)}" stroke="${MARKER}"` +
        ' stroke-width="1.3" stroke-dasharray="5 3"/>');
    }
    if (kind === 4) out.push(line(MINUS_3, 1.3, '2 3'));
    if (kind === 5) out.push(line(CORNERS, 1.3, '1.5 2.5'));
    lines.forEach((content, i) => {
      out.push(text(content, sx + swatch + 8, cy + row * i, { v: 'middle' }));
    });
  });
  out.push('</g>');
  return out.join('');
}

// The plot's pieces for the command's curves (see DesignCommand.run): `frame`, what depends on
// the axes alone (the grids and their labels); `curves`, each curve's path data by panel and
// kind; `marks`, what moves with the design (the titles, markers, the -3 dB line); `key`, the
// panels' frames and the legend. `last`, the pieces of the plot before, lends its frame where the axes are
// the same.
function bodePlotParts(d, last = null, width = WIDTH, layout = null) {
  const f = margins(width);
  const words = layout.words();
  // The titles over the plot, broken into lines where the width is short of them.
  const titleX = f.w === WIDTH ? f.left : 12;
  const room = f.w - titleX - f.right;
  const titleLines = wrapped(d.title, 17, true, room);
  const subtitleLines = wrapped(d.subtitle, 12, false, room);
  const titles = [];
  let y = 30;
  for (const line of titleLines) {
    titles.push(text(line, titleX, y, { size: 17, bold: true }));
    y += 21;
  }
  y += 1;
  for (const line of subtitleLines) {
    titles.push(text(line, titleX, y, { size: 12, fill: MUTED }));
    y += 16;
  }
  const top = y + 10;
  const height = f.h + top - 78;
  // The legend under the plot where the panel is too narrow to keep it clear of the curves.
  const legendBelow = f.w < 600;
  // Under the plot, long entries (the Monte Carlo's) broken to fit the plot's width.
  const rows = legendRows(words.legend, legendBelow ? f.w - 24 - LEGEND_TEXT_AT - LEGEND_PAD
    : Infinity);
  const size = legendSize(rows);
  const totalHeight = height + (legendBelow ? size.h + 8 : 0);
  const plotH = height - top - f.bottom - GAP;
  // The core's layout, as --plot takes it: the axes' ranges, and the least headroom above the
  // curves that leaves the legend a clear place (the first in the core's order of places).
  let ranges;
  let magnitude;
  let phase;
  let marks;
  let place = null;
  for (let headroom = 0; ; ) {
    ranges = layout.ranges(headroom);
    const [logFrom, logTo, dbFrom, dbTo, phaseFrom, phaseTo] = ranges;
    magnitude = new Panel(f.left, top, f.w - f.left - f.right, plotH * MAGNITUDE_SHARE,
      logFrom, logTo);
    phase = new Panel(f.left, top + magnitude.h + GAP, magnitude.w, plotH - magnitude.h,
      logFrom, logTo);
    phase.right = f.right - 2;
    magnitude.valueFrom = dbFrom;
    magnitude.valueTo = dbTo;
    phase.valueFrom = phaseFrom;
    phase.valueTo = phaseTo;
    placed = [];
    marks = [
      ...titles,
      frequencyMarker(magnitude, phase, d.fLow, d.fLowText, true, 'f-low'),
      frequencyMarker(magnitude, phase, d.fHigh, d.fHighText, false, 'f-high'),
      minusThreeDb(magnitude, d, ranges[10]),
    ].join('');
    if (legendBelow) break;
    place = layout.legendPlace(magnitude, placed, size.w, size.h);
    const [step, most] = ranges.slice(8);
    if (place || headroom + step > most) break;
    headroom += step;
  }
  const [logFrom, logTo, , , , , phaseStep, dbStep] = ranges;

  const frameKey = [f.w, totalHeight, top, logFrom, logTo, magnitude.valueFrom,
    magnitude.valueTo, phase.valueFrom, phase.valueTo, ...d.decadeTexts].join('\n');
  const frame = last?.frameKey === frameKey ? last.frame : [
    `<rect width="${f.w}" height="${totalHeight}" fill="#fff"/>`,
    grid(magnitude, dbStep, false, words.gain, '', d.decadeTexts, f.axisLabel,
      layout.tickText),
    grid(phase, phaseStep, true, words.phase, '\u00b0', d.decadeTexts, f.axisLabel,
      layout.tickText),
    text(words.frequency, phase.x + phase.w / 2, height - 14, { size: 12.5, h: 'middle' }),
  ].join('');
  const outline = (p) => `<rect x="${n(p.x)}" y="${n(p.y)}" width="${n(p.w)}" height="${n(p.h)}"` +
    ` fill="none" stroke="${INK}" stroke-width="1.1"/>`;
  return {
    w: f.w,
    h: totalHeight,
    title: d.title,
    frameKey,
    frame,
    curves: {
      magnitude: curves(magnitude, d, d.idealDb, d.standardDb, d.spreadLowDb, d.spreadHighDb,
        d.cornerLowDb, d.cornerHighDb),
      phase: curves(phase, d, d.idealPhase, d.standardPhase, d.spreadLowPhase,
        d.spreadHighPhase, d.cornerLowPhase, d.cornerHighPhase),
    },
    marks,
    key: outline(magnitude) + outline(phase) +
      legend(magnitude, rows, legendBelow ? height : null, place, f.w),
    clips: PANELS.map((name) => {
      const p = name === 'magnitude' ? magnitude : phase;
      return `<clipPath id="${name}-area"><rect x="${n(p.x)}" y="${n(p.y)}" width="${n(p.w)}"` +
        ` height="${n(p.h)}"/></clipPath>`;
    }).join(''),
  };
}

// The pieces as the text of one SVG document.
function svgDocument(parts) {
  const panel = (name) => `<g clip-path="url(#${name}-area)"><g transform="scale(0.1)">` +
    CURVE_KINDS.map((kind) => `<path class="${kind}" d="${parts.curves[name][kind]}"` +
      ` ${CURVE_STYLES[kind]}/>`).join('') + '</g></g>';
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${parts.w} ${parts.h}"` +
    ` width="${parts.w}" height="${parts.h}" font-family="${FONT}" role="img"` +
    ' aria-labelledby="plot-title">' +
    `<title id="plot-title">${escaped(parts.title)}</title><defs>${parts.clips}</defs>` +
    `<g class="frame">${parts.frame}</g>${panel('magnitude')}${panel('phase')}` +
    `<g class="marks">${parts.marks}</g><g class="key">${parts.key}</g></svg>`;
}

// The plot's data from what the binding packs: [count, fLow, fHigh, midbandDb, fLower3dB,
// fUpper3dB (NaN where none), spreadRuns], then count values of each of its 13 series; its texts
// one a line (see the binding's PlotTexts).
function plotData(packed, texts) {
  const n = packed[0];
  const series = (k) => packed.subarray(7 + k * n, 7 + (k + 1) * n);
  const t = texts.split('\n');
  return {
    fLow: packed[1], fHigh: packed[2], midbandDb: packed[3],
    fLower3dB: Number.isNaN(packed[4]) ? null : packed[4],
    fUpper3dB: Number.isNaN(packed[5]) ? null : packed[5],
    spreadRuns: packed[6],
    hz: series(0), standardDb: series(1), idealDb: series(2),
    spreadLowDb: series(3), spreadHighDb: series(4), standardPhase: series(5),
    idealPhase: series(6), spreadLowPhase: series(7), spreadHighPhase: series(8),
    cornerLowDb: series(9), cornerHighDb: series(10), cornerLowPhase: series(11),
    cornerHighPhase: series(12),
    title: t[0], subtitle: t[1], fLowText: t[2], fHighText: t[3],
    lowerEdgeText: t[4], upperEdgeText: t[5], decadeTexts: t.slice(6),
  };
}

// The plot drawn into `container` from its pieces (made where the curves are, in a worker, or
// here when the width changes), drawn again for each design: the grids and the legend only where
// they change, the curves' path data in place, the marks anew. `svg()` is the document at the
// --plot image's size, for the download.
class BodePlotView {
  constructor(container) {
    this.container = container;
    this.parts = null;
  }

  // `document`: the plot at the --plot image's size, for the download.
  draw(parts, document) {
    this.document = document;
    const svg = this.container.firstElementChild;
    if (!this.parts || !svg || parts.w !== this.parts.w || parts.h !== this.parts.h) {
      this.container.innerHTML = svgDocument(parts);
    } else {
      if (parts.frame !== this.parts.frame) svg.querySelector('.frame').innerHTML = parts.frame;
      const paths = svg.querySelectorAll(CURVE_KINDS.map((kind) => `path.${kind}`).join(', '));
      let i = 0;
      for (const name of PANELS) {
        for (const kind of CURVE_KINDS) paths[i++].setAttribute('d', parts.curves[name][kind]);
      }
      svg.querySelector('title').textContent = parts.title;
      svg.querySelector('.marks').innerHTML = parts.marks;
      if (parts.key !== this.parts.key) svg.querySelector('.key').innerHTML = parts.key;
    }
    this.parts = parts;
  }

  svg() {
    return this.document ?? '';
  }
}

// The pieces at `width`, and the document at the --plot image's size, with the core's `layout`
// (see DesignCommand.plotLayout); `last`, the pieces drawn before, lends its frame.
function plotPieces(d, last, width, layout) {
  const parts = bodePlotParts(d, last, width, layout);
  const full = parts.w === WIDTH ? parts : bodePlotParts(d, null, WIDTH, layout);
  return { parts, document: svgDocument(full) };
}

self.BodePlot = { plotData, plotPieces, layoutWidth, BodePlotView };
})();
