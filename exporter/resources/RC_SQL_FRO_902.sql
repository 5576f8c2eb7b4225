create or alter procedure NAV_SZLAEXP_SZLA_FRO_902 (
  PDATTOL date,
  PDATUIG date,
  PHTLNUM integer,
  PATUTAL char(1),
  PBELSZA char(1),
  PELONLK char(1),
  PNULNLK char(1))
returns (
  SZLASRC integer,
  SZLANUM integer,
  KELTDAT date,
  SZLASZAM varchar(20),
  SZLATIP varchar(3),
  ELOZMSZLASZAM varchar(20),
  VEVADOSZAM varchar(13),
  VEVNEV varchar(60),
  VEVCIM varchar(90),
  AFAOSZ numeric(15,4),
  VALKOD varchar(3),
  BRUOSZ numeric(15,4))
as
declare KELTEV integer;
declare BTOKOD varchar(3);
declare SORSZA integer;
declare BTOAZO varchar(5);
declare STORNO char(1);
declare STOSRC integer;
declare STONUM integer;
declare ARFOLY numeric(15,4);
declare ELOSOR integer;
declare ELOOSZ numeric(15,4);
begin
  for select s.SZASRC, s.SZANUM, s.NAPDAT, s.KELTEV, s.BTOKOD, s.SORSZA, s.BTOAZO,
             s.STORNO, s.STOSRC, s.STONUM,
             s.ADOSZA, case when trim(s.PARNEV) <> '' then s.PARNEV else s.VENNEV end,
             substring(coalesce(s.PARIRA, '') || ' ' || coalesce(s.PARVAR, '') || ', ' ||
                       coalesce(s.PARCIM, '') from 1 for 90),
             s.VALKOD, s.ARFOLY,
             case when s.VALKOD = 'HUF' then s.OSSZEG else s.VALOSZ end
        from FROSZA s
       where s.NAPDAT between :PDATTOL and :PDATUIG
         and s.HTLNUM = :PHTLNUM
         and (:PELONLK = 'N' or s.ELOLEG is distinct from 'I')
         and not exists (select 1 from FROFIZ f
                          where f.SZASRC = s.SZASRC and f.SZANUM = s.SZANUM
                            and ((f.MOZNEM = 'BS' and :PBELSZA = 'N')
                              or (f.MOZNEM = 'SO' and :PATUTAL = 'N')))
       order by s.NAPDAT, s.BTOKOD, s.SORSZA
        into :SZLASRC, :SZLANUM, :KELTDAT, :KELTEV, :BTOKOD, :SORSZA, :BTOAZO,
             :STORNO, :STOSRC, :STONUM,
             :VEVADOSZAM, :VEVNEV, :VEVCIM,
             :VALKOD, :ARFOLY, :BRUOSZ
  do
  begin
    execute procedure GET_SZAMLASZAM('FRO', :KELTEV, :BTOKOD, :SORSZA, :BTOAZO)
      returning_values :SZLASZAM;

    if (STORNO = 'J') then
      SZLATIP = 'SZN';
    else if (STORNO = 'M' or (STORNO = 'N' and STONUM is not null)) then
      SZLATIP = 'MN';
    else
      SZLATIP = 'NOR';

    ELOZMSZLASZAM = null;
    if (SZLATIP <> 'NOR') then
    begin
      select s.KELTEV, s.BTOKOD, s.SORSZA, s.BTOAZO
        from FROSZA s
       where s.SZASRC = :STOSRC and s.SZANUM = :STONUM
        into :KELTEV, :BTOKOD, :SORSZA, :BTOAZO;
      if (row_count > 0) then
        execute procedure GET_SZAMLASZAM('FRO', :KELTEV, :BTOKOD, :SORSZA, :BTOAZO)
          returning_values :ELOZMSZLASZAM;
    end

    select sum(p.AFAOSZ - coalesce(p.ENGAFA, 0))
      from FROPEN p
     where p.SZASRC = :SZLASRC and p.SZANUM = :SZLANUM
       and (:PELONLK = 'N' or p.ELOPEN is distinct from 'I')
      into :AFAOSZ;

    if (PELONLK = 'I') then
    begin
      select count(*), sum(p.SZAOSZ - coalesce(p.SZAENG, 0))
        from FROPEN p
       where p.SZASRC = :SZLASRC and p.SZANUM = :SZLANUM
         and p.ELOPEN = 'I'
        into :ELOSOR, :ELOOSZ;
      if (ELOSOR > 0) then
      begin
        if (VALKOD is distinct from 'HUF') then
          BRUOSZ = MVROUNDVAL(BRUOSZ - ELOOSZ / ARFOLY, 2, 0.01);
        else
          BRUOSZ = MVROUNDVAL(BRUOSZ - ELOOSZ, 2, 0.01);
      end
    end

    if (PNULNLK = 'N' or BRUOSZ not between -0.01 and 0.01) then
      suspend;
  end
end!!
