// A player's daily scores drawn as bars, one a day over the last 30 days
// (a gap for a day missed), into an SVG the page holds: drawn here, with no
// library, so that the page keeps the board's strict Content-Security-Policy.
'use strict';

const SVG = 'http://www.w3.org/2000/svg';
const CHART = {width: 600, height: 240, left: 64, right: 8, top: 14, bottom: 34};

function svgElement(parent, name, attributes, text) {
  const element = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) {
    element.setAttribute(key, String(value));
  }
  if (text !== undefined) {
    element.textContent = text;
  }
  parent.appendChild(element);
  return element;
}

// The UTC day `back` days before `today` ("2027-01-04").
function dayBefore(today, back) {
  const date = new Date(`${today}T00:00:00Z`);
  date.setUTCDate(date.getUTCDate() - back);
  return date.toISOString().slice(0, 10);
}

// A round top for the axis: 1, 2 or 5 times a power of ten.
function roundUp(value) {
  const power = 10 ** Math.floor(Math.log10(Math.max(1, value)));
  return [1, 2, 5, 10].map(step => step * power).find(top => top >= value);
}

// `results`: [{day, rank, score}]; `today` the board's day. Returns the days
// drawn with a score.
function drawScoreChart(svg, results, today, days = 30) {
  svg.replaceChildren();
  const byDay = new Map(results.map(result => [String(result.day), result]));
  const top = roundUp(Math.max(1, ...results.map(result => Number(result.score) || 0)));
  const plotWidth = CHART.width - CHART.left - CHART.right;
  const plotHeight = CHART.height - CHART.top - CHART.bottom;
  const slot = plotWidth / days;
  const y = score => CHART.top + plotHeight * (1 - score / top);
  for (const score of [0, top / 2, top]) {
    svgElement(svg, 'line', {class: 'grid', x1: CHART.left, x2: CHART.width - CHART.right,
                             y1: y(score), y2: y(score)});
    svgElement(svg, 'text', {class: 'axis', x: CHART.left - 8, y: y(score) + 7, 'text-anchor': 'end'},
               score.toLocaleString('en'));
  }
  let drawn = 0;
  for (let k = 0; k < days; k++) {
    const date = dayBefore(today, days - 1 - k);
    const x = CHART.left + k * slot;
    const result = byDay.get(date);
    if (result) {
      const score = Number(result.score) || 0;
      const bar = svgElement(svg, 'rect', {class: 'bar', x: x + slot * 0.15, width: slot * 0.7,
                                           y: y(score), height: Math.max(1, y(0) - y(score))});
      svgElement(bar, 'title', {}, `${date}: ${score.toLocaleString('en')} points, rank ${result.rank}`);
      drawn++;
    }
    if (k === 0 || k === days - 1 || k === Math.floor(days / 2)) {
      svgElement(svg, 'text', {class: 'axis', x: x + slot / 2, y: CHART.height - 8,
                               'text-anchor': k === 0 ? 'start' : k === days - 1 ? 'end' : 'middle'},
                 date.slice(5));
    }
  }
  return drawn;
}
